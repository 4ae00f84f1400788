// One-off extraction of the PPL verse candidates (run by a developer, never by the build).
//
//   node ppl_verses.mjs <node_modules dir> <out dir> [fortunes dir]
//
// Reads the MIT sources of npm chinese-poetry 2.0.1 (唐诗三百首, 千家诗, 水墨唐诗, 宋词三百首,
// and the full 全唐诗/全宋诗 as further witnesses), converts Traditional to Simplified with
// opencc-js (phrase-aware), keeps the verses that fit the board, merges the same poem found in
// several sources (>= 75 % identical characters), compares the texts character by character
// (Debian fortunes-zh tang300/song100 is read as a further witness when given, never shipped;
// ppl_skeleton.mjs then applies the readings settled by hand) and writes:
//   candidates.tsv     one distinct fitting poem a line with its sources and a difficulty score
//   disagreements.tsv  every position where two witnesses of a poem read differently
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [nodeModulesArg, outDir, fortunesDir] = process.argv.slice(2);
const nodeModules = nodeModulesArg && path.resolve(nodeModulesArg);
if (!nodeModules || !outDir) {
  console.error('usage: node ppl_verses.mjs <node_modules dir> <out dir> [fortunes dir]');
  process.exit(2);
}
const require = createRequire(path.join(nodeModules, 'x.js'));
const OpenCC = require('opencc-js');
const toSimplified = OpenCC.Converter({ from: 't', to: 'cn' });
const dist = path.join(nodeModules, 'chinese-poetry', 'dist');
const readJson = (p) => JSON.parse(fs.readFileSync(path.join(dist, p), 'utf8'));

const MARKS = '，。？！';
const isHan = (ch) => /\p{Script=Han}/u.test(ch);

// Editorial marks of the source ("[玄]" marks a restored character) go; the character stays.
const clean = (s) => s.replace(/[\[\]［］]/g, '').replace(/\s+/g, '');

// Old and variant forms that the conversion leaves alone, written the way the Simplified
// witnesses write them (沈 in these verses is always "sink", never the family name).
const VARIANTS = {
  鏁: '锁', 遰: '递', 壻: '婿', 猨: '猿', 鴈: '雁', 隣: '邻', 疎: '疏', 牕: '窗', 迴: '回',
  盃: '杯', 峯: '峰', 羣: '群', 逕: '径', 粧: '妆', 綵: '彩', 濶: '阔', 僊: '仙', 鷄: '鸡',
  蘂: '蕊', 菴: '庵', 徧: '遍', 沈: '沉', 牀: '床', 讐: '仇', 喫: '吃', 嬾: '懒', 脩: '修',
  鬬: '斗', 暎: '映', 菓: '果', 鶯: '莺', 淨: '净', 麤: '粗', 歎: '叹', 谿: '溪', 巖: '岩',
};
const normalise = (s) => [...s].map((c) => VARIANTS[c] || c).join('');

// Lines of the board: each ends in one of the four marks, holds only Chinese characters before
// it, at most 9 characters with the mark; at most 8 lines. null when the verse does not fit.
function fitLines(text) {
  const lines = text.match(/[^，。？！]*[，。？！]/gu);
  if (!lines || lines.join('') !== text || lines.length > 8) return null;
  for (const l of lines) {
    const chars = [...l];
    if (chars.length > 9 || chars.length < 2) return null;
    if (!chars.slice(0, -1).every(isHan)) return null;
  }
  return lines;
}

const witnesses = [];  // {src, title, author, dynasty, text, form, tags, prologue}
function add(src, w) {
  w.text = normalise(clean(w.text));
  w.lines = fitLines(w.text);
  witnesses.push({ src, ...w });
}

for (const p of readJson('quantangshi/唐诗三百首.json')) {
  const form = p.tags.find((t) => /言(绝句|律诗|古诗)$/.test(t)) || '';
  add('tang300', {
    title: toSimplified(clean(p.title)), author: toSimplified(p.author), dynasty: '唐',
    text: toSimplified(p.paragraphs.join('')), form, tags: p.tags,
  });
}
for (const group of readJson('mengxue/qianjiashi.json').content) {
  for (const p of group.content) {
    const m = /^（(.)）(.*)$/.exec(p.author) || [null, '唐', p.author];
    add('qianjiashi', {
      title: toSimplified(clean(p.chapter)), author: toSimplified(m[2]), dynasty: toSimplified(m[1]),
      text: toSimplified(p.paragraphs.join('')), form: toSimplified(group.type), tags: [],
    });
  }
}
for (const p of readJson('shuimotangshi/shuimotangshi.json')) {
  add('shuimotangshi', {
    title: clean(p.title), author: p.author, dynasty: '唐', text: p.paragraphs.join(''),
    form: '', tags: [], prologue: p.prologue || '',
  });
}
for (const p of readJson('songci/宋词三百首.json')) {
  add('songci', {
    title: clean(p.rhythmic), author: p.author, dynasty: '宋', text: p.paragraphs.join(''),
    form: '词', tags: [],
  });
}

// fortunes-zh: "《title》" / "作者：name" / lines, records separated by "%". Witness only.
const fortunes = [];
if (fortunesDir) {
  for (const [file, dynasty] of [['tang300', '唐'], ['song100', '宋']]) {
    const f = path.join(fortunesDir, file);
    if (!fs.existsSync(f)) continue;
    const raw = fs.readFileSync(f, 'utf8').replace(/\x1b\[[0-9;]*m/g, '');
    for (const rec of raw.split(/^%$/m)) {
      const t = /《(.*?)》/.exec(rec);
      const a = /作者：(.*)/.exec(rec);
      if (!t) continue;
      const body = rec.split('\n').filter((l) => l && !/《|作者：/.test(l)).join('');
      fortunes.push({ src: 'fortunes-' + file, title: t[1], author: a ? a[1].trim() : '', dynasty,
                      text: normalise(clean(body)), form: '', tags: [] });
    }
  }
}

const hanOnly = (s) => [...s].filter(isHan).join('');


// The full collections of the same package (全唐诗, 全宋诗) are a further witness for poems that
// the anthologies hold once, and their search-hit ranks a measure of how well known a poem is.
// Indexed by the first four characters; matched below.
const fullIndex = new Map();
for (const dyn of ['tang', 'song']) {
  const dir = path.join(dist, 'quantangshi');
  for (const f of fs.readdirSync(dir).filter((n) => n.startsWith(`poet.${dyn}.`))) {
    const poems = JSON.parse(fs.readFileSync(path.join(dir, f), 'utf8'));
    const rankFile = path.join(dist, 'rank', 'poet', f.replace(/^poet\.(\w+)\./, 'poet.$1.rank.'));
    const ranks = fs.existsSync(rankFile) ? JSON.parse(fs.readFileSync(rankFile, 'utf8')) : [];
    poems.forEach((p, i) => {
      const head = hanOnly(normalise(toSimplified(clean((p.paragraphs[0] || '').slice(0, 8))))).slice(0, 4);
      if ([...head].length < 4) return;
      const r = ranks[i] && ranks[i].title === p.title && ranks[i].author === p.author ? ranks[i] : null;
      if (!fullIndex.has(head)) fullIndex.set(head, []);
      fullIndex.get(head).push({ p, dyn, hits: r ? r.so360 || 0 : 0 });
    });
  }
}
function fullWitnesses(han) {
  const out = [];
  for (const e of fullIndex.get([...han].slice(0, 4).join('')) || []) {
    const text = normalise(clean(toSimplified(e.p.paragraphs.join(''))));
    out.push({ src: 'quan' + e.dyn + 'shi', title: toSimplified(e.p.title), author: toSimplified(e.p.author),
               text, han: hanOnly(text), hits: e.hits });
  }
  return out;
}

// Share of identical characters: position by position when the lengths agree, else the longest
// common subsequence over the longer text.
function similarity(a, b) {
  const x = [...a], y = [...b];
  if (!x.length || !y.length) return 0;
  if (x.length === y.length) return x.filter((c, i) => c === y[i]).length / x.length;
  const prev = new Array(y.length + 1).fill(0);
  for (let i = 1; i <= x.length; ++i) {
    let diag = 0;
    for (let j = 1; j <= y.length; ++j) {
      const keep = prev[j];
      prev[j] = x[i - 1] === y[j - 1] ? diag + 1 : Math.max(prev[j], prev[j - 1]);
      diag = keep;
    }
  }
  return prev[y.length] / Math.max(x.length, y.length);
}

function bigrams(s) {
  const c = [...s], out = new Set();
  for (let i = 0; i + 1 < c.length; ++i) out.add(c[i] + c[i + 1]);
  return out;
}

// Group all witnesses (fitting or not, fortunes included) into poems.
const all = [...witnesses, ...fortunes];
for (const w of all) { w.han = hanOnly(w.text); w.bi = bigrams(w.han); }
const parent = all.map((_, i) => i);
const find = (i) => (parent[i] === i ? i : (parent[i] = find(parent[i])));
for (let i = 0; i < all.length; ++i) {
  for (let j = i + 1; j < all.length; ++j) {
    const a = all[i], b = all[j];
    const ratio = Math.min(a.han.length, b.han.length) / Math.max(a.han.length, b.han.length);
    if (ratio < 0.75) continue;
    let shared = 0;
    for (const g of a.bi) if (b.bi.has(g)) ++shared;
    if (shared < 0.3 * Math.min(a.bi.size, b.bi.size)) continue;
    if (similarity(a.han, b.han) >= 0.75) parent[find(i)] = find(j);
  }
}
const groups = new Map();
all.forEach((w, i) => {
  const r = find(i);
  if (!groups.has(r)) groups.set(r, []);
  groups.get(r).push(w);
});

const PRIORITY = ['tang300', 'qianjiashi', 'shuimotangshi', 'songci'];
const fame = (g) => {
  const srcs = new Set(g.map((w) => w.src));
  let f = srcs.size;
  for (const w of g) if (w.tags.some((t) => /年级|小学|初中|高中/.test(t))) { f += 3; break; }
  return f;
};

const rows = [], disagreements = [];
for (const g of groups.values()) {
  const fitting = g.filter((w) => w.lines && PRIORITY.includes(w.src));
  if (!fitting.length) continue;
  fitting.sort((a, b) => PRIORITY.indexOf(a.src) - PRIORITY.indexOf(b.src));
  const base = fitting[0];
  const full = fullWitnesses(base.han).filter((w) => similarity(w.han, base.han) >= 0.75);
  const hits = full.reduce((m, w) => Math.max(m, w.hits), 0);
  const others = [...g.filter((w) => w !== base), ...full];
  // Character-by-character comparison against every other witness of equal length; a witness
  // of another length is reported whole. 唐诗三百首 here was cut from the same 全唐诗 text as
  // quantangshi, so the two count as one lineage; the anthologies (千家诗, 水墨唐诗, fortunes-zh)
  // carry the readings of the modern editions that players know, and win a tie with it.
  const lineage = (src) => (src === 'tang300' || src === 'quantangshi' ? 'quantangshi' : src);
  const PREFER = ['qianjiashi', 'shuimotangshi', 'fortunes-tang300', 'fortunes-song100', 'songci',
    'quansongshi', 'quantangshi'];
  const chars = [...base.han];
  const votes = chars.map((c) => ({ [c]: new Set([lineage(base.src)]) }));
  for (const w of others) {
    const wc = [...w.han];
    if (wc.length !== chars.length) {
      if (w.han.includes(base.han) || base.han.includes(w.han) || !w.src.startsWith('quan'))
        disagreements.push([base.title, base.author, 'length', w.src + ':' + w.han, base.han,
          'kept the text that fits the board']);
      continue;
    }
    wc.forEach((c, i) => { (votes[i][c] ||= new Set()).add(lineage(w.src)); });
  }
  const chosen = chars.map((c, i) => {
    const v = votes[i];
    const keys = Object.keys(v);
    if (keys.length === 1) return c;
    const rank = (k) => Math.min(...[...v[k]].map((s) => PREFER.indexOf(s)));
    const best = [...keys].sort((a, b) => v[b].size - v[a].size || rank(a) - rank(b))[0];
    const tie = keys.filter((k) => v[k].size === v[best].size).length > 1;
    const pick = best;
    disagreements.push([base.title, base.author, String(i + 1),
      keys.map((k) => k + '=' + [...v[k]].join('+')).join(' '), pick,
      tie ? 'tie: the modern edition' : 'majority']);
    return pick;
  });
  let k = 0;
  const text = [...base.text].map((ch) => (isHan(ch) ? chosen[k++] : ch)).join('');
  const lines = fitLines(text);
  const lineLen = [...lines[0]].length;
  const regular = lines.every((l) => [...l].length === lineLen);
  const tiles = lines.reduce((n, l) => n + [...l].length, 0);
  const prologue = (g.find((w) => w.prologue) || {}).prologue || '';
  const titles = [...new Set(g.filter((w) => PRIORITY.includes(w.src)).map((w) => w.title))];
  rows.push({
    title: base.title, titles: titles.join('/'), author: base.author, dynasty: base.dynasty,
    lines: lines.length, lineLen: regular ? lineLen : 0, tiles, fame: fame(g),
    hits, witnesses: others.filter((w) => w.han === base.han || w.han.length === base.han.length).length,
    sources: [...new Set([...g, ...full].map((w) => w.src))].join('+'), text: lines.join('|'), prologue,
  });
}

// Difficulty: fewer tiles and better known first; irregular lines (ci) count as harder.
for (const r of rows) r.score = r.tiles + (r.lineLen ? 0 : 30) - 4 * r.fame;
rows.sort((a, b) => a.score - b.score || a.title.localeCompare(b.title));

fs.mkdirSync(outDir, { recursive: true });
const cols = ['title', 'titles', 'author', 'dynasty', 'lines', 'lineLen', 'tiles', 'fame', 'hits', 'witnesses', 'score', 'sources', 'text', 'prologue'];
fs.writeFileSync(path.join(outDir, 'candidates.tsv'),
  [cols.join('\t'), ...rows.map((r) => cols.map((c) => String(r[c]).replace(/\t|\n/g, ' ')).join('\t'))].join('\n') + '\n');
fs.writeFileSync(path.join(outDir, 'disagreements.tsv'),
  ['title\tauthor\tposition\treadings\treading\tsettled', ...disagreements.map((d) => d.join('\t'))].join('\n') + '\n');
console.error(`${witnesses.length} witnesses, ${fortunes.length} fortunes records, ${rows.length} distinct fitting poems, ${disagreements.length} disagreements`);
