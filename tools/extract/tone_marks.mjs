// Numbered CC-CEDICT pinyin ("lu:4 Zhao1") to tone-marked lower case ("lǜ zhāo").
const VOWELS = { a: 'āáǎàa', e: 'ēéěèe', i: 'īíǐìi', o: 'ōóǒòo', u: 'ūúǔùu', 'ü': 'ǖǘǚǜü' };

export function markSyllable(syl) {
  const s = syl.toLowerCase().replace(/u:/g, 'ü').replace(/v/g, 'ü');
  const m = s.match(/^([a-zü]+)([1-5])$/);
  if (!m) return null;
  const [, body, tone] = m;
  const t = Number(tone) - 1;
  if (t === 4) return body;
  // Standard placement: a or e takes the mark, then the o of "ou", else the last vowel.
  let idx = body.indexOf('a');
  if (idx < 0) idx = body.indexOf('e');
  if (idx < 0 && body.includes('ou')) idx = body.indexOf('o');
  if (idx < 0) {
    for (let i = body.length - 1; i >= 0; i--) if ('aeiouü'.includes(body[i])) { idx = i; break; }
  }
  if (idx < 0) return null;
  return body.slice(0, idx) + VOWELS[body[idx]][t] + body.slice(idx + 1);
}

export function markSyllables(py) {
  const out = py.trim().split(/\s+/).map(markSyllable);
  return out.includes(null) ? null : out.join(' ');
}
