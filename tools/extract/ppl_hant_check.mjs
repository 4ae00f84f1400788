// Holds the Traditional verses the build converts (opencc s2twp and assets/content/tw-exceptions.tsv)
// against the Traditional texts the verses were settled from: npm chinese-poetry 2.0.1's 唐诗三百首,
// 千家诗 and full 全唐诗/全宋诗, written in Traditional characters. Where a witness reads the same
// character as the shipped Simplified text but writes it in another Traditional form, the
// finding goes to ppl_hant_witnesses.tsv; its last column says how it was settled (by hand; a
// re-run keeps it). One-off tool, run by a developer after a build, never by the build.
//
//   node tools/extract/ppl_hant_check.mjs NODE_MODULES REPO BUILD
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { clean, hanOnly, similarity } from './ppl_witnesses.mjs';

const [nodeModules, repo, build] = process.argv.slice(2);
const require = createRequire(path.resolve(nodeModules, 'x.js'));
const OpenCC = require('opencc-js');
const toSimplified = OpenCC.Converter({ from: 't', to: 'cn' });
// Taiwan's standard forms of the witnesses' old ones (爲 as 為, 峯 as 峰), as the edition writes.
const toTaiwan = OpenCC.Converter({ from: 't', to: 'tw' });
const dist = path.join(nodeModules, 'chinese-poetry', 'dist');
const readJson = (p) => JSON.parse(fs.readFileSync(path.join(dist, p), 'utf8'));

const witnesses = [];
function add(src, title, paragraphs) {
  const raw = hanOnly(clean(paragraphs.join('')));
  witnesses.push({ src, title, raw, simp: [...toSimplified(raw)].join(''), tw: toTaiwan(raw) });
}
for (const p of readJson('quantangshi/唐诗三百首.json')) add('tang300', p.title, p.paragraphs);
for (const g of readJson('mengxue/qianjiashi.json').content)
  for (const p of g.content) add('qianjiashi', p.chapter, p.paragraphs);
const anthologies = witnesses.length;
const byHead = new Map();
for (const f of fs.readdirSync(path.join(dist, 'quantangshi')).filter((n) => /^poet\.(tang|song)\./.test(n))) {
  const dyn = f.split('.')[1];
  for (const p of JSON.parse(fs.readFileSync(path.join(dist, 'quantangshi', f), 'utf8'))) {
    const head = toSimplified(hanOnly(clean((p.paragraphs[0] || '').slice(0, 8)))).slice(0, 4);
    if ([...head].length < 4) continue;
    if (!byHead.has(head)) byHead.set(head, []);
    byHead.get(head).push({ dyn, p });
  }
}

function rows(file) {
  const lines = fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#'));
  const head = lines.shift().split('\t');
  return lines.map((l) => Object.fromEntries(l.split('\t').map((v, i) => [head[i], v])));
}

const chapters = ['chapter1', 'chapter2', 'chapter3a', 'chapter3b', 'chapter4'];
const findings = new Map();
let verses = 0, witnessed = 0, compared = 0;
for (const ch of chapters) {
  const simp = rows(path.join(repo, 'assets/content/ppl', ch + '.tsv'));
  const trad = rows(path.join(build, 'content-hant', ch + '.tsv'));
  simp.forEach((row, r) => {
    ++verses;
    const s = [...hanOnly(row.content)], t = [...hanOnly(trad[r].content)];
    const cands = witnesses.slice(0, anthologies).filter((w) => [...w.simp].length === s.length);
    for (const e of byHead.get(s.slice(0, 4).join('')) || []) {
      const w = { src: 'quan' + e.dyn + 'shi', title: e.p.title, raw: hanOnly(clean(e.p.paragraphs.join(''))) };
      w.simp = toSimplified(w.raw);
      w.tw = toTaiwan(w.raw);
      if ([...w.simp].length === s.length) cands.push(w);
    }
    let any = false;
    for (const w of cands) {
      const ws = [...w.simp], wt = [...w.tw];
      if (wt.length !== s.length || similarity(ws.join(''), s.join('')) < 0.75) continue;
      any = true;
      for (let i = 0; i < s.length; ++i) {
        if (ws[i] !== s[i]) continue;  // another reading: recorded by the verse extraction
        ++compared;
        if (wt[i] === t[i]) continue;
        const key = [row.title, i + 1, t[i], wt[i]].join('\t');
        if (!findings.has(key)) findings.set(key, { srcs: new Set(), context: t.slice(Math.max(0, i - 3), i + 4).join('') });
        findings.get(key).srcs.add(w.src);
      }
    }
    if (any) ++witnessed;
  });
}

const out = path.join(repo, 'tools/extract/ppl_hant_witnesses.tsv');
const kept = new Map();
if (fs.existsSync(out))
  for (const l of fs.readFileSync(out, 'utf8').split('\n').slice(2)) {
    const p = l.split('\t');
    if (p.length >= 7) kept.set(p.slice(0, 4).join('\t'), p[6]);
  }
const lines = [
  '# Where a Traditional witness writes a shipped verse character (same reading) in another form than the build: verse, character number, ours, the witness (in Taiwan standard forms), witnesses, context, how it was settled.',
  'title\tposition\tours\twitness\twitnesses\tcontext\tsettled',
];
for (const [key, f] of findings)
  lines.push([key, [...f.srcs].sort().join('+'), f.context, kept.get(key) || '?'].join('\t'));
fs.writeFileSync(out, lines.join('\n') + '\n');
console.log(`${verses} verses, ${witnessed} with a Traditional witness, ${compared} characters compared, ${findings.size} findings -> ${out}`);
