// One-off: picks the 375 verses from candidates.tsv (ppl_verses.mjs), orders them into the four
// chapters and writes the chapter files of assets/content/ppl with the verse columns filled.
// Prose already written for a title (in the given old files) is carried over; nothing else of
// an existing chapter file survives, so run it only before the prose is written.
//
//   node ppl_skeleton.mjs <candidates.tsv> <disagreements.tsv> <repo> [old tsv ...]
import fs from 'node:fs';
import path from 'node:path';

const [candFile, disFile, repo, ...oldFiles] = process.argv.slice(2);
const readTsv = (f) => {
  const [head, ...lines] = fs.readFileSync(f, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  const cols = head.split('\t');
  return lines.map((l) => Object.fromEntries(l.split('\t').map((v, i) => [cols[i], v])));
};

const CHAPTERS = [80, 93, 101, 101];

// Titles as readers know them; the anthologies sometimes carry a music-bureau heading, a series
// name or an older title.
const TITLE = {
  '辋川集竹里馆': '竹里馆', '在岳咏蝉': '在狱咏蝉', '李端公': '送李端',
  // Shorter forms of titles too long for the verse list's title column (12 characters).
  '送著作佐郎崔融等从梁王东征': '送崔融等从梁王东征', '送李少府贬峡中王少府贬长沙': '送李王二少府贬峡中长沙',
  '奉和中书舍人贾至早朝大明宫': '奉和贾至早朝大明宫', '九日蓝耕会饮': '九日蓝田崔氏庄', '秋登宣城谢眺北楼': '秋登宣城谢朓北楼', '与史朗中饮听黄鹤楼上吹笛': '与史郎中钦听黄鹤楼上吹笛', '辋川集鹿柴': '鹿柴', '渭城曲': '送元二使安西', '常娥': '嫦娥',
  '乐游原': '登乐游原', '故行宫': '行宫', '金陵五题乌衣巷': '乌衣巷', '金陵五题石头城': '石头城',
  '横吹曲辞出塞': '凉州词', '横吹曲辞出塞一': '出塞', '凉州词二首一': '凉州词',
  '杂曲歌辞金缕衣': '金缕衣', '游小园不值': '游园不值', '夜月': '月夜', '孤鴈二': '孤雁',
  '逢雪宿鞭蓉山主人': '逢雪宿芙蓉山主人', '登楼': '登楼', '月下独酌四首一': '月下独酌',
  '子夜吴歌秋歌': '子夜吴歌（秋歌）', '子夜吴歌冬歌': '子夜吴歌（冬歌）',
  '子夜吴歌夏歌': '子夜吴歌（夏歌）', '子夜吴歌春歌': '子夜吴歌（春歌）',
  '春怨': '春怨', '秦淮夜泊': '泊秦淮',
};
// The same, where it depends on the poet ("title|poet" as the candidates carry it).
const TITLE_BY = { '登楼|朱斌': '登鹳雀楼', '还乡偶书其二|黄拱': '回乡偶书',
  '西湖|苏轼': '晓出净慈寺送林子方', '冬景|苏轼': '赠刘景文', '有约|司马光': '约客',
  '村居即事|范成大': '乡村四月', '晚楼闲坐|王安石': '鄂州南楼书事',
  '咏华清宫|王建': '华清宫', '梅花|林逋': '山园小梅', '偶成|程颢': '秋日偶成', '冬至|杜甫': '小至' };
// The attribution most readers know, where an anthology names another poet, and the poet's own
// name where 千家诗 gives a courtesy name or a misprint.
const AUTHOR = {
  '登鹳雀楼': '王之涣', '金缕衣': '杜秋娘', '行宫': '元稹', '渡汉江': '宋之问', '回乡偶书': '贺知章', '晓出净慈寺送林子方': '杨万里', '约客': '赵师秀', '乡村四月': '翁卷', '鄂州南楼书事': '黄庭坚', 张演: '王驾', '华清宫': '杜常', 杜小山: '杜耒', 张文潜: '张耒', 高菊卿: '高翥',
  晁无咎: '晁补之', 朱淑贞: '朱淑真', 张佑: '张祜', 李嘉佑: '李嘉祐', 僧志安: '志南',
};
// 千家诗 marks some poets with the wrong dynasty, or none.
const DYNASTY = { 杜常: '宋', 韩愈: '唐', 谢枋得: '宋', 王驾: '唐', 志南: '宋', 杜耒: '宋', 张耒: '宋', 高翥: '宋' };
const NUMERALS = '一二三四五六七八九十';

function cleanTitle(t, author) {
  let s = TITLE_BY[t + '|' + author] ?? TITLE[t] ?? t;
  s = s.replace(/^(横吹曲辞|杂曲歌辞|相和歌辞|鼓吹曲辞|近代曲辞|清商曲辞|新乐府辞|琴曲歌辞|杂歌谣辞|舞曲歌辞)/, '');
  s = s.replace(/（之([一二三四五六七八九十]+)）$/, '（其$1）');
  s = s.replace(/[一二三四五六七八九十]+首([一二三四五六七八九十]+)$/, '（其$1）');
  if (!s.includes('（') && NUMERALS.includes(s.at(-1)) && s.length >= 3 && !/[二三四五六七八九十]$/.test(TITLE[t] ?? '')) {
    // A series number written straight after the title ("清平调一").
    const m = /^(.*?)([一二三四五六七八九十]+)$/.exec(s);
    if (m && !/(九日|十九|十二|初一|其一)$/.test(s)) s = `${m[1]}（其${m[2]}）`;
  }
  return s.replace(/・/g, '·');
}

const log10 = (x) => Math.log(x) / Math.LN10;
// Only verses with a second witness, whole (no excerpts), with regular lines and a title short
// enough for the verse list.
const rows = readTsv(candFile).filter((r) =>
  r.sources.includes('+') && !r.title.includes('节选') && Number(r.lineLen) > 0 && [...r.title].length <= 14 &&
  r.title !== '赋得' &&
  // The one text of this poem that fits lacks its last couplet.
  !r.text.startsWith('凤尾香罗薄几重'));
for (const r of rows) {
  r.name = cleanTitle(r.title, r.author);
  r.srcAuthor = r.author;
  r.author = AUTHOR[r.name] ?? AUTHOR[r.author] ?? r.author;
  r.dynasty = (r.name === '题壁' ? '宋' : undefined) ?? DYNASTY[r.author] ?? r.dynasty;
  r.fameScore = log10(Number(r.hits) + 10) + 0.5 * Number(r.fame);
  r.difficulty = Number(r.tiles) - 1.5 * r.fameScore;
}

// The first verses a new player meets: short, and known to nearly everyone.
const FIRST = ['静夜思', '春晓', '登鹳雀楼', '相思', '江雪', '鹿柴', '寻隐者不遇', '竹里馆',
  '独坐敬亭山', '送别', '宿建德江', '登乐游原', '八阵图', '问刘十九'];
const total = CHAPTERS.reduce((a, b) => a + b, 0);
rows.sort((a, b) => b.fameScore - a.fameScore);
const picked = [];
for (const name of FIRST) {
  const r = rows.find((x) => x.name === name && !picked.includes(x));
  if (r) picked.push(r); else console.error('not a candidate:', name);
}
for (const r of rows) if (picked.length < total && !picked.includes(r)) picked.push(r);
const first = picked.slice(0, FIRST.length);
const rest = picked.slice(FIRST.length).sort((a, b) => a.difficulty - b.difficulty);
const ordered = [...first, ...rest];

// Titles are unique in the whole database: a title shared by two poets takes the poet's name,
// one shared within a poet's series keeps its number.
const byName = new Map();
for (const r of ordered) byName.set(r.name, [...(byName.get(r.name) || []), r]);
for (const [name, list] of byName) {
  if (list.length < 2) continue;
  for (const r of list) {
    const sameAuthor = list.filter((x) => x.author === r.author).length > 1;
    const firstLine = r.text.split('|')[0].replace(/[，。？！]/g, '');
    const tag = sameAuthor ? firstLine : r.author;
    r.name = name.includes('（') ? name.replace(/（.*）/, `（${tag}）`) : `${name}（${tag}）`;
  }
}
const seen = new Set();
for (const r of ordered) {
  if (seen.has(r.name)) console.error('title still twice:', r.name);
  seen.add(r.name);
}

// Readings settled by hand (ppl_readings.tsv): shipped title, character number, reading, why.
const hand = readTsv(new URL('./ppl_readings.tsv', import.meta.url).pathname);
for (const h of hand) {
  const r = ordered.find((x) => x.name === h.title);
  if (!r) { console.error('reading for a verse not shipped:', h.title); continue; }
  let k = 0;
  r.text = [...r.text].map((ch) => (/[，。？！|]/.test(ch) ? ch : ++k === Number(h.position) ? h.reading : ch)).join('');
}

const prose = new Map();
for (const f of oldFiles) for (const r of readTsv(f)) {
  const p = prose.get(r.title) || {};
  for (const c of ['explain', 'explain_more', 'review']) if (r[c]) p[c] = r[c];
  prose.set(r.title, p);
}

// The full text as verse: two lines (a couplet) to a printed line.
const layout = (content) => {
  const lines = content.split('|');
  const out = [];
  for (let i = 0; i < lines.length; i += 2) out.push(lines.slice(i, i + 2).join(''));
  return out.join('\\n');
};

const cols = ['chapter', 'title', 'author', 'content', 'content_more', 'explain', 'explain_more', 'review'];
const files = [['chapter1.tsv', 1, 0, 80], ['chapter2.tsv', 2, 80, 173], ['chapter3a.tsv', 3, 173, 223],
  ['chapter3b.tsv', 3, 223, 274], ['chapter4.tsv', 4, 274, 375]];
const header = '# One verse a row, in the order a player meets them. content: the board lines joined by "|"; ' +
  'content_more: the verse laid out, lines separated by \\n. Built into sccg by pelnor_content verses.';
const picks = [];
for (const [file, chapter, from, to] of files) {
  const out = [header, cols.join('\t')];
  for (const r of ordered.slice(from, to)) {
    const p = prose.get(r.name) || prose.get(r.title) || {};
    out.push([chapter, r.name, `〔${r.dynasty}〕${r.author}`, r.text, layout(r.text),
      p.explain || '', p.explain_more || '', p.review || ''].join('\t'));
    picks.push(r);
  }
  fs.writeFileSync(path.join(repo, 'assets/content/ppl', file), out.join('\n') + '\n');
}

// Disagreements of the picked verses, with how each was settled.
const keep = new Map(picks.map((r) => [r.title + '\t' + r.srcAuthor, r.name]));
const out = ['# Where two texts of a shipped verse differ: the character number (or "length" for a text of ' +
  'another length), the readings with the witnesses (lineages) of each, the reading shipped and how it was settled.',
  'title\tposition\treadings\treading\tsettled'];
for (const d of readTsv(disFile)) {
  const name = keep.get(d.title + '\t' + d.author);
  if (!name) continue;
  const h = hand.find((x) => x.title === name && x.position === d.position);
  out.push([name, d.position, d.readings, h ? h.reading : d.reading, h ? 'by hand: ' + h.why : d.settled].join('\t'));
}
fs.writeFileSync(path.join(repo, 'tools/extract/ppl_disagreements.tsv'), out.join('\n') + '\n');
console.error(`${picks.length} verses written, ${out.length - 2} disagreements`);
