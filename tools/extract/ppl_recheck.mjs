// One-off re-check of the shipped verses against every witness (run by a developer, never by the
// build). For each verse of assets/content/ppl it looks for the same poem in the anthologies, the
// full collections and fortunes-zh, and writes a finding for:
//   author    the text is found under other poets too (or only under them)
//   version   the text is closer to a witness of another poet than to any of its own poet's
//   reading   a character that a witness reads otherwise and neither ppl_disagreements.tsv nor
//             ppl_readings.tsv records
//   prose     the translation or the short explanation renders the other reading of such a
//             character (it holds the witness's character and not the shipped one)
//   poet      the prose names another poet and not the verse's own
//   question  the translation asks a question where the verse has no question mark
// Settlements written by hand in ppl_recheck.tsv are kept for findings that come back.
//
//   node ppl_recheck.mjs <node_modules dir> <fortunes dir> <repo>
import fs from 'node:fs';
import path from 'node:path';
import { openWitnesses, hanOnly, similarity, bigrams } from './ppl_witnesses.mjs';

const [nodeModulesArg, fortunesDir, repo] = process.argv.slice(2);
if (!nodeModulesArg || !fortunesDir || !repo) {
  console.error('usage: node ppl_recheck.mjs <node_modules dir> <fortunes dir> <repo>');
  process.exit(2);
}
const { witnesses, fortunes, fullWitnesses } = openWitnesses(path.resolve(nodeModulesArg), fortunesDir);

const readTsv = (f) => {
  if (!fs.existsSync(f)) return [];
  const [head, ...lines] = fs.readFileSync(f, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  const cols = head.split('\t');
  return lines.map((l) => Object.fromEntries(l.split('\t').map((v, i) => [cols[i], v])));
};
const extract = path.join(repo, 'tools/extract');
const recorded = new Set([...readTsv(path.join(extract, 'ppl_disagreements.tsv')),
  ...readTsv(path.join(extract, 'ppl_readings.tsv'))].map((d) => d.title + '\t' + d.position));
const tableFile = path.join(extract, 'ppl_recheck.tsv');
const settled = new Map(readTsv(tableFile).map((r) => [[r.title, r.kind, r.detail].join('\t'), r.settled]));

const verses = [];
for (const f of ['chapter1', 'chapter2', 'chapter3a', 'chapter3b', 'chapter4'])
  for (const r of readTsv(path.join(repo, 'assets/content/ppl', f + '.tsv')))
    verses.push({ ...r, poet: r.author.replace(/^〔.〕/, ''), han: hanOnly(r.content) });

const anthology = [...witnesses, ...fortunes];
for (const w of anthology) { w.han = hanOnly(w.text); w.bi = bigrams(w.han); }
function witnessesOf(v) {
  const bi = bigrams(v.han);
  const near = anthology.filter((w) => {
    let shared = 0;
    for (const g of bi) if (w.bi.has(g)) ++shared;
    return shared >= 0.3 * Math.min(bi.size, w.bi.size) && similarity(w.han, v.han) >= 0.75;
  });
  // The full collections are indexed by a text's opening; try the openings of every reading.
  const full = new Map();
  for (const h of new Set([v.han, ...near.map((w) => w.han)]))
    for (const w of fullWitnesses(h)) if (similarity(w.han, v.han) >= 0.75) full.set(w.src + w.title + w.author + w.han, w);
  return [...near, ...full.values()].map((w) => ({ ...w, sim: similarity(w.han, v.han) }));
}

const poets = new Set(verses.map((v) => v.poet));
const findings = [];
const find = (v, kind, detail) => findings.push([v.title, kind, detail]);
for (const v of verses) {
  const ws = witnessesOf(v);
  const own = ws.filter((w) => w.author === v.poet);
  const others = ws.filter((w) => w.author && w.author !== v.poet);
  if (others.length)
    find(v, 'author', (own.length ? 'also' : 'only') + ' under ' +
      [...new Set(others.map((w) => `${w.author}(${w.src})`))].join(' '));
  const bestOwn = Math.max(0, ...own.map((w) => w.sim));
  const closer = others.filter((w) => w.sim > bestOwn);
  if (own.length && closer.length)
    find(v, 'version', `closer to ${closer[0].author}(${closer[0].src}) ${closer[0].sim.toFixed(2)} than to its poet ${bestOwn.toFixed(2)}`);
  const chars = [...v.han];
  const prose = v.explain + v.explain_more;
  const seen = new Set();
  for (const w of own.length ? own : ws) {
    const wc = [...w.han];
    if (wc.length !== chars.length) continue;
    wc.forEach((c, i) => {
      if (c === chars[i] || seen.has(i + c)) return;
      seen.add(i + c);
      if (!recorded.has(v.title + '\t' + (i + 1)))
        find(v, 'reading', `${i + 1}: ${chars[i]} / ${w.src} ${c}`);
      if (prose.includes(c) && !prose.includes(chars[i]))
        find(v, 'prose', `${i + 1}: the prose has ${c} (${w.src}), the verse ${chars[i]}`);
    });
  }
  for (const [col, text] of [['explain', v.explain], ['explain_more', v.explain_more], ['review', v.review]]) {
    const named = [...poets].filter((p) => p !== v.poet && p.length > 1 && text.includes(p) && !v.poet.includes(p));
    if (named.length && !text.includes(v.poet)) find(v, 'poet', `${col} names ${named.join(' ')}`);
  }
  if (v.explain_more.includes('？') && !v.content.includes('？'))
    find(v, 'question', 'the translation asks, the verse has no ？');
}

const out = ['# Findings of the verse re-check (tools/extract/ppl_recheck.mjs) and how each was settled.',
  'title\tkind\tdetail\tsettled'];
for (const f of findings) out.push([...f, settled.get(f.join('\t')) || ''].join('\t'));
fs.writeFileSync(tableFile, out.join('\n') + '\n');
const open = findings.filter((f) => !settled.get(f.join('\t'))).length;
const kinds = {};
for (const f of findings) kinds[f[1]] = (kinds[f[1]] || 0) + 1;
console.error(`${verses.length} verses, ${findings.length} findings (${open} unsettled):`, kinds);
