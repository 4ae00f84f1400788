// The witnesses of the verses (npm chinese-poetry 2.0.1 and, when given, Debian fortunes-zh),
// read and normalised the same way for the extraction (ppl_verses.mjs) and the re-check
// (ppl_recheck.mjs). One-off tools, run by a developer, never by the build.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export const MARKS = '，。？！';
export const isHan = (ch) => /\p{Script=Han}/u.test(ch);

// Editorial marks of the source ("[玄]" marks a restored character) go; the character stays.
export const clean = (s) => s.replace(/[\[\]［］]/g, '').replace(/\s+/g, '');

// Old and variant forms that the conversion leaves alone, written the way the Simplified
// witnesses write them (沈 in these verses is always "sink", never the family name).
export const VARIANTS = {
  鏁: '锁', 遰: '递', 壻: '婿', 猨: '猿', 鴈: '雁', 隣: '邻', 疎: '疏', 牕: '窗', 迴: '回',
  盃: '杯', 峯: '峰', 羣: '群', 逕: '径', 粧: '妆', 綵: '彩', 濶: '阔', 僊: '仙', 鷄: '鸡',
  蘂: '蕊', 菴: '庵', 徧: '遍', 沈: '沉', 牀: '床', 讐: '仇', 喫: '吃', 嬾: '懒', 脩: '修',
  鬬: '斗', 暎: '映', 菓: '果', 鶯: '莺', 淨: '净', 麤: '粗', 歎: '叹', 谿: '溪', 巖: '岩',
};
export const normalise = (s) => [...s].map((c) => VARIANTS[c] || c).join('');

// Lines of the board: each ends in one of the four marks, holds only Chinese characters before
// it, at most 9 characters with the mark; at most 8 lines. null when the verse does not fit.
export function fitLines(text) {
  const lines = text.match(/[^，。？！]*[，。？！]/gu);
  if (!lines || lines.join('') !== text || lines.length > 8) return null;
  for (const l of lines) {
    const chars = [...l];
    if (chars.length > 9 || chars.length < 2) return null;
    if (!chars.slice(0, -1).every(isHan)) return null;
  }
  return lines;
}

export const hanOnly = (s) => [...s].filter(isHan).join('');

// Share of identical characters: position by position when the lengths agree, else the longest
// common subsequence over the longer text.
export function similarity(a, b) {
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

export function bigrams(s) {
  const c = [...s], out = new Set();
  for (let i = 0; i + 1 < c.length; ++i) out.add(c[i] + c[i + 1]);
  return out;
}

// Every witness of the anthologies (fitting the board or not) and of fortunes-zh, and a look-up of
// the full collections (全唐诗/全宋诗) by a text's first four characters.
export function openWitnesses(nodeModules, fortunesDir) {
  const require = createRequire(path.join(nodeModules, 'x.js'));
  const OpenCC = require('opencc-js');
  const toSimplified = OpenCC.Converter({ from: 't', to: 'cn' });
  const dist = path.join(nodeModules, 'chinese-poetry', 'dist');
  const readJson = (p) => JSON.parse(fs.readFileSync(path.join(dist, p), 'utf8'));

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
  return { witnesses, fortunes, fullWitnesses, toSimplified };
}
