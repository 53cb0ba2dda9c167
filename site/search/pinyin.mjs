// The pinyin of a monograph as readers type it, for the search index only:
// the page prints its pinyin line with ɑ (U+0251) and capitals ("Sɑnbɑicɑo"),
// a keyboard types "sanbaicao", "san bai cao" or the initials "sbc".
//
// The line is cut into syllables with the table of Mandarin syllables below;
// the title decides how many there are (one a character), so a line that
// could be cut several ways ("xian": xi an, xian) is cut the one way that
// matches its title.

// Every Mandarin syllable in Hanyu Pinyin without tones; ü is written v.
const SYLLABLES = new Set(`
a ai an ang ao
ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu
ca cai can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan
chuang chui chun chuo ci cong cou cu cuan cui cun cuo
da dai dan dang dao de dei den deng di dia dian diao die ding diu dong dou du duan dui dun duo
e ei en eng er
fa fan fang fei fen feng fo fou fu
ga gai gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo
ha hai han hang hao he hei hen heng hong hou hu hua huai huan huang hui hun huo
ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun
ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo
la lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lun luo lv lve lue
ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu
na nai nan nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nuo nv nve nue
o ou
pa pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu
qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun
ran rang rao re ren reng ri rong rou ru rua ruan rui run ruo
sa sai san sang sao se sen seng sha shai shan shang shao she shei shen sheng shi shou shu shua shuai shuan
shuang shui shun shuo si song sou su suan sui sun suo
ta tai tan tang tao te teng ti tian tiao tie ting tong tou tu tuan tui tun tuo
wa wai wan wang wei wen weng wo wu
xi xia xian xiang xiao xie xin xing xiong xiu xu xuan xue xun
ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun
za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua
zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo
`.trim().split(/\s+/));

const LONGEST = 6;

// Lower case, ɑ as a: the form the index holds and the query is folded to.
export function foldPinyin(text) {
  return text.replace(/\u0251/g, "a").toLowerCase();
}

// Every way to cut one word into syllables.
function cuts(word) {
  const out = [];
  const walk = (at, taken) => {
    if (at === word.length) {
      out.push(taken);
      return;
    }
    for (let end = at + 1; end <= Math.min(word.length, at + LONGEST); end++) {
      const s = word.slice(at, end);
      if (SYLLABLES.has(s)) walk(end, [...taken, s]);
    }
  };
  walk(0, []);
  return out;
}

// The syllables of a pinyin line ("Rengong Niuhuɑng") whose title has
// `count` characters; throws when no cut, or more than one, fits.
export function syllablesOf(line, count) {
  let whole = [[]];
  for (const word of foldPinyin(line).split(" ").filter((w) => w !== "")) {
    const ways = cuts(word);
    whole = whole.flatMap((before) => ways.map((w) => [...before, ...w]));
  }
  const fitting = whole.filter((s) => s.length === count);
  if (fitting.length !== 1) {
    const found = fitting.length === 0 ? "none" : fitting.map((s) => s.join(" ")).join(", ");
    throw new Error(`the pinyin line "${line}" has no single cut into ${count} syllables (found: ${found})`);
  }
  return fitting[0];
}

// The words the index holds beside the printed line: the line folded and
// joined, its words when it has several, its syllables and their initials
// ("sanbaicao san bai cao sbc").
export function pinyinIndexWords(line, count) {
  const syllables = syllablesOf(line, count);
  const words = foldPinyin(line).split(" ").filter((w) => w !== "");
  const all = [syllables.join(""), ...(words.length > 1 ? words : []), ...syllables, syllables.map((s) => s[0]).join("")];
  return [...new Set(all)].join(" ");
}
