// One-off: orders the verses of each chapter for a learner (run by a developer, never by the
// build). The first passes a new player meets stay where they are; after them the verses taught
// in school and the best known come first, the obscure and the allusion-heavy later, whatever
// their board size. Verses stay in their chapter; only their order within it changes.
//
//   node ppl_order.mjs <candidates.tsv of ppl_verses.mjs> <repo>
//
// Stars are stored per chapter position, so once a release is out this must not be run again.
import fs from 'node:fs';
import path from 'node:path';
import { hanOnly, similarity } from './ppl_witnesses.mjs';

const [candFile, repo] = process.argv.slice(2);
if (!candFile || !repo) {
  console.error('usage: node ppl_order.mjs <candidates.tsv> <repo>');
  process.exit(2);
}
const readTsv = (f) => {
  const [head, ...lines] = fs.readFileSync(f, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  const cols = head.split('\t');
  return lines.map((l) => Object.fromEntries(l.split('\t').map((v, i) => [cols[i], v])));
};
const candidates = readTsv(candFile);
for (const c of candidates) c.han = hanOnly(c.text);

// How well known a verse is: the anthologies holding it (a school tag counts three) and the
// search hits of the full collection, as the skeleton measured them.
function fame(v) {
  const han = hanOnly(v.content);
  let best = null, bestSim = 0;
  for (const c of candidates) {
    if (Math.abs(c.han.length - han.length) > 4) continue;
    const s = similarity(c.han, han);
    if (s > bestSim) { best = c; bestSim = s; }
  }
  if (!best || bestSim < 0.75) {
    console.error('no candidate for', v.title);
    return 0;
  }
  return Math.log10(Number(best.hits) + 10) + 0.5 * Number(best.fame);
}
// Verses of the school readers (primary and middle school), whatever the witnesses' hits say.
const SCHOOL = new Set(['静夜思', '春晓', '登鹳雀楼', '相思', '江雪', '鹿柴', '寻隐者不遇', '悯农（其一）',
  '悯农（其二）', '池上', '绝句（杜甫）', '赠刘景文',
  '饮湖上初晴后雨', '望洞庭', '早发白帝城', '滁州西涧', '江南春', '元日',
  '九月九日忆山东兄弟', '游子吟', '咏柳', '春日', '回乡偶书', '凉州词（王之涣）', '凉州词（王翰）',
  '出塞', '乌衣巷', '送元二使安西', '黄鹤楼送孟浩然之广陵', '枫桥夜泊', '芙蓉楼送辛渐（其一）',
  '逢雪宿芙蓉山主人', '独坐敬亭山', '题临安邸', '晓出净慈寺送林子方', '暮江吟',
  '游园不值', '乡村四月', '过故人庄', '望岳',
  '春望', '黄鹤楼', '次北固山下', '泊秦淮', '赤壁', '夜雨寄北', '渡荆门送别',
  '送友人', '野望', '贾生', '约客', '观书有感（其一）', '闻官军收河南河北', '登高', '蜀相',
  '锦瑟', '无题', '月夜忆舍弟', '山居秋暝', '杜少府之任蜀州',
  '登岳阳楼', '望洞庭湖赠张丞相', '赋得古原草送别', '江南逢李龟年', '行军九日思长安故园',
  '夜上受降城闻笛', '宿建德江', '问刘十九', '江畔独步寻花', '清平调（其一）',
  '嫦娥', '登乐游原', '八阵图', '逢入京使', '竹里馆', '寒食', '破山寺后禅院', '蝉']);
// An appreciation that has to explain allusions marks a verse a beginner finds hard.
const allusions = (v) => (v.review.match(/典故|用典|典出|化用/g) || []).length;

// The opening passes of chapter 1: short, known to nearly everyone, in this order.
const FIRST = ['静夜思', '春晓', '登鹳雀楼', '相思', '江雪', '鹿柴', '寻隐者不遇', '竹里馆',
  '独坐敬亭山'];

const dir = path.join(repo, 'assets/content/ppl');
const files = ['chapter1', 'chapter2', 'chapter3a', 'chapter3b', 'chapter4'];
const parsed = files.map((f) => {
  const lines = fs.readFileSync(path.join(dir, f + '.tsv'), 'utf8').split('\n');
  const head = lines.slice(0, 2);
  const cols = head[1].split('\t');
  const rows = lines.slice(2).filter(Boolean).map((l) => {
    const cells = l.split('\t');
    return { line: l, ...Object.fromEntries(cells.map((v, i) => [cols[i], v])) };
  });
  return { f, head, rows, size: rows.length };
});

const shipped = new Set(parsed.flatMap((p) => p.rows.map((r) => r.title)));
for (const t of SCHOOL) if (!shipped.has(t)) console.error('a school verse not shipped:', t);
const byChapter = new Map();
for (const p of parsed) for (const r of p.rows) {
  if (!byChapter.has(r.chapter)) byChapter.set(r.chapter, []);
  byChapter.get(r.chapter).push(r);
}
for (const [chapter, rows] of byChapter) {
  for (const r of rows) r.key = fame(r) + (SCHOOL.has(r.title) ? 3 : 0) - 0.6 * allusions(r);
  const first = chapter === '1' ? FIRST.map((t) => rows.find((r) => r.title === t)).filter(Boolean) : [];
  const rest = rows.filter((r) => !first.includes(r)).sort((a, b) => b.key - a.key);
  byChapter.set(chapter, [...first, ...rest]);
}
// Write each chapter back over the files it spans, each file keeping its size.
const taken = new Map();
for (const p of parsed) {
  const chapter = p.rows[0].chapter;
  const from = taken.get(chapter) || 0;
  const rows = byChapter.get(chapter).slice(from, from + p.size);
  taken.set(chapter, from + p.size);
  fs.writeFileSync(path.join(dir, p.f + '.tsv'), [...p.head, ...rows.map((r) => r.line)].join('\n') + '\n');
  console.error(p.f, rows.slice(0, 12).map((r) => r.title).join(' '), '…',
    rows.slice(-5).map((r) => r.title).join(' '));
}
