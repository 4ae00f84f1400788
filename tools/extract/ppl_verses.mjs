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
import { openWitnesses, fitLines, isHan, similarity, bigrams, hanOnly } from './ppl_witnesses.mjs';

const [nodeModulesArg, outDir, fortunesDir] = process.argv.slice(2);
const nodeModules = nodeModulesArg && path.resolve(nodeModulesArg);
if (!nodeModules || !outDir) {
  console.error('usage: node ppl_verses.mjs <node_modules dir> <out dir> [fortunes dir]');
  process.exit(2);
}
const { witnesses, fortunes, fullWitnesses } = openWitnesses(nodeModules, fortunesDir);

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
