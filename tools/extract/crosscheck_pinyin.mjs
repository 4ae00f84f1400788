// One-off: compares the readings in idioms.tsv with npm `pinyin` 4, a third opinion beside
// CC-CEDICT and pinyin-pro. Without a segmenter it reads character by character, so it flags
// most polyphones; every idiom it prints is checked by hand.
//   node crosscheck_pinyin.mjs /work/main/assets/content/xxl/idioms.tsv
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';

const scratch = process.env.EXTRACT_DIR || process.cwd();
const require = createRequire(path.join(scratch, 'package.json'));
const pinyinMod = require('pinyin');
const pinyin = pinyinMod.default || pinyinMod;

const lines = readFileSync(process.argv[2], 'utf8').split('\n').slice(1).filter(Boolean);
let differ = 0;
for (const line of lines) {
  const [cy, ours] = line.split('\t');
  const theirs = pinyin(cy, { style: pinyin.STYLE_TONE || 1, segment: false, heteronym: false })
    .map((s) => s[0])
    .map((p, i) => (cy[i] === '一' ? 'yī' : cy[i] === '不' ? 'bù' : p))
    .join(' ');
  if (theirs !== ours) {
    differ++;
    process.stdout.write(`${cy}\tours ${ours}\tpinyin ${theirs}\n`);
  }
}
process.stderr.write(`${differ} of ${lines.length} differ\n`);
