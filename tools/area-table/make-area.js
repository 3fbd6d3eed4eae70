#!/usr/bin/env node
// Builds the area table (data/code/Area.txt) from the administrative-division data of an npm
// package. Usage: npm ci && node make-area.js [output]   (README.md beside this file says why
// the table looks as it does).
'use strict';
const fs = require('fs');
const path = require('path');

const PACKAGE = '@vant/area-data';
const pkg = require(`${PACKAGE}/package.json`);
const { areaList } = require(PACKAGE);
const out = process.argv[2] || path.join(__dirname, '..', '..', 'src', 'capture', 'data', 'Area.txt');

const byCode = (o) => Object.keys(o).sort().map((code) => ({ code, name: o[code] }));
const provinces = byCode(areaList.province_list);
const cities = byCode(areaList.city_list);
const counties = byCode(areaList.county_list);

// Municipalities and the special administrative regions are their own destination.
const SELF_DESTINATION_PROVINCES = new Set(['11', '12', '31', '50', '81', '82']);
// Prefecture-level cities without counties: the city is the destination, not the town.
const CITIES_WITHOUT_COUNTIES = new Set(['东莞市', '中山市', '儋州市', '嘉峪关市']);
// County-level cities and counties governed by the province directly stand as cities.
const isDirectlyGoverned = (name) => /直辖县/.test(name);
// Entries that are no place an address names.
const isPlaceholder = (name) => name === '市辖区' || /其它|其他/.test(name);

const SHORT_SUFFIXES = ['壮族自治区', '回族自治区', '维吾尔自治区', '自治区', '特别行政区', '省', '市'];
const shortProvince = (name) => {
  for (const s of SHORT_SUFFIXES) if (name.endsWith(s) && name.length > s.length + 1) return name.slice(0, -s.length);
  return name;
};

// Autonomous prefectures are often written "<place>州" (恩施州, 延边州).
const ETHNIC = ['蒙古', '回族', '藏族', '维吾尔', '苗族', '彝族', '壮族', '布依族', '朝鲜族', '满族', '侗族',
  '瑶族', '白族', '土家族', '哈尼族', '哈萨克', '傣族', '黎族', '傈僳族', '佤族', '畲族', '拉祜族', '水族',
  '纳西族', '景颇族', '柯尔克孜', '土族', '羌族', '撒拉族'];
const prefectureAlias = (name) => {
  if (!name.endsWith('自治州')) return null;
  let cut = name.length - 3;
  for (const e of ETHNIC) {
    const at = name.indexOf(e);
    if (at > 0 && at < cut) cut = at;
  }
  const alias = name.slice(0, cut) + '州';
  return alias.length >= 3 ? alias : null;
};

const MARK_Z = 'Z';
const MARK_NONE = '-';
const warnings = [];
const sections = [];
const provinceTriples = [];
const shortTriples = [];

provinces.forEach((p, i) => {
  const pp = p.code.slice(0, 2);
  const sectionNo = i + 1;
  const mark = SELF_DESTINATION_PROVINCES.has(pp) ? MARK_Z : MARK_NONE;
  provinceTriples.push([p.name, sectionNo, mark]);
  const short = shortProvince(p.name);
  if (short !== p.name) shortTriples.push([short, sectionNo, mark]);

  const countyParts = [];  // part 1.. of the section
  const cityTriples = [];
  const aliasTriples = [];
  const countiesOf = (prefix4) => counties.filter((c) => c.code.startsWith(prefix4) && !isPlaceholder(c.name));
  const addPart = (list, label) => {
    countyParts.push([label, list]);
    return countyParts.length;
  };
  // Splitting removes the city's name wherever it stands, so a county named after its city
  // ("张家口市察北管理区", 桃园市 in 桃园市) could never match: the city's name is cut off the
  // county's, a county that is the city itself is left out, and so is a repeated name.
  const ownCounties = (list, cityName) => {
    const seen = new Set();
    const out = [];
    for (const c of list) {
      let name = c.name;
      if (name.startsWith(cityName) && name.length > cityName.length) name = name.slice(cityName.length);
      if (name === cityName || seen.has(name)) continue;
      seen.add(name);
      out.push({ code: c.code, name });
    }
    return out;
  };
  const provinceCities = cities.filter((c) => c.code.startsWith(pp));
  const main = provinceCities[0];
  for (const c of provinceCities) {
    const prefix4 = c.code.slice(0, 4);
    if (isDirectlyGoverned(c.name)) {
      for (const d of countiesOf(prefix4)) cityTriples.push([d.name, 0, MARK_Z]);
      continue;
    }
    if (pp === '50' && c !== main) {
      // The municipality's counties listed apart ("县") join its districts.
      countyParts[0][1].push(...countiesOf(prefix4));
      continue;
    }
    const part = addPart(ownCounties(countiesOf(prefix4), c.name), c.name);
    const mark = CITIES_WITHOUT_COUNTIES.has(c.name) ? MARK_Z : MARK_NONE;
    cityTriples.push([c.name, part, mark]);
    const alias = prefectureAlias(c.name);
    if (alias) aliasTriples.push([alias, part, mark, c.name]);
  }
  // An alias must not shadow another city's name.
  for (const a of aliasTriples) {
    const clash = cityTriples.find(([n]) => n.startsWith(a[0]) || a[0].startsWith(n));
    if (clash) warnings.push(`alias ${a[0]} of ${a[3]} dropped: clashes with ${clash[0]}`);
    else cityTriples.push(a.slice(0, 3));
  }
  let text = `[S]${shortProvince(p.name)}/` + cityTriples.map((t) => t.join('/')).join('/') + '\n';
  for (const [label, list] of countyParts) {
    text += `[D]${label}/` + list.map((c) => [c.name, c.code, MARK_NONE].join('/')).join('/') + '\n';
  }
  sections.push(text);
});

for (const t of [...provinceTriples, ...shortTriples, ...sections]) {
  if (/\[S\]|\[D\]/.test(String(t)) && !String(t).startsWith('[')) throw new Error(`marker in a name: ${t}`);
}
const label = `省份(${pkg.name.replace('/', ' ')} ${pkg.version})`;
const head = [label, ...[...provinceTriples, ...shortTriples].map((t) => t.join('/'))].join('/') + '\n';
fs.writeFileSync(out, head + sections.join(''));
for (const w of warnings) console.warn(w);
console.log(`${out}: ${provinces.length} provinces, ${sections.length} sections, from ${pkg.name} ${pkg.version}`);
