// The reader and writer of the name = value parameter groups.
#include "input/namelist.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// A group of every kind of setting, with arrays.
struct Settings {
  int n = 0;
  double x = 0.0;
  float r = 0.0f;
  bool flag = false;
  // The eight blanks match the width expected below: longer words are cut to 8 and shorter ones
  // filled with blanks.
  std::string word = "        ";
  std::array<int, 5> list{};
  std::array<std::string, 2> names{"    ", "    "};

  // The spans point into this object, so the entries are usable only while it lives and stays in
  // place. LeeGrupo writes straight through them. NAMES states its width of 4 characters.
  std::vector<input::EntradaGrupo> entries() {
    return {{"N", std::span<int>(&n, 1)},
            {"X", std::span<double>(&x, 1)},
            {"R", std::span<float>(&r, 1)},
            {"FLAG", std::span<bool>(&flag, 1)},
            {"WORD", std::span<std::string>(&word, 1)},
            {"LIST", std::span<int>(list)},
            {"NAMES", std::span<std::string>(names), 4}};
  }
};

// Feeds LeeGrupo from a vector: the callback hands over one line per call with 0, and -1 once they
// run out, as at the end of a file. The default group is in small letters while the texts say
// &GRP, so the match must ignore case.
input::LecturaGrupo read(const std::vector<std::string>& lines, Settings& s, std::string_view group = "grp") {
  std::size_t next = 0;
  const auto entries = s.entries();
  return input::LeeGrupo(
      [&](std::string& line) {
        if (next >= lines.size()) return -1;
        line = lines[next++];
        return 0;
      },
      group, entries);
}

TEST(ParameterGroup, ReadsEveryFormOfValueAcrossLinesAfterOtherLines) {
  Settings s;
  const input::LecturaGrupo r = read({"*FIN", "&GA N=1 /", "  &Grp  n = -12, X=1.5D-3 r=2.5e1 ! a comment",
                                      "   flag = .true., word = \"it's a long text\"",
                                      "   LIST(2) = 7, 2*3 NAMES='ab''c' 'xy', /", "&GRP N = 99 /"},
                                     s);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_TRUE(r.encontrado);
  EXPECT_EQ(s.n, -12);  // the first group of the name, after the GA group
  EXPECT_DOUBLE_EQ(s.x, 1.5e-3);
  EXPECT_FLOAT_EQ(s.r, 25.0f);
  EXPECT_TRUE(s.flag);
  EXPECT_EQ(s.word, "it's a l");  // cut to 8
  // LIST(2) starts at element 2: 7 goes there, 2*3 puts a 3 in elements 3 and 4, and elements 1
  // and 5 keep their 0.
  EXPECT_EQ(s.list, (std::array<int, 5>{0, 7, 3, 3, 0}));
  // Two quotes inside a quoted word stand for one, so the result is exactly four characters.
  EXPECT_EQ(s.names[0], "ab'c");
  EXPECT_EQ(s.names[1], "xy  ");
}

TEST(ParameterGroup, LogicalsNullValuesAndUnquotedWords) {
  struct Case {
    const char* value;
    bool expected;
  };
  for (const Case& c : {Case{"T", true}, Case{"F", false}, Case{".FALSE.", false}, Case{".t.", true},
                        Case{"true", true}, Case{"f", false}}) {
    Settings s;
    // Starting from the opposite value makes a setting that was never assigned show up as a
    // failure.
    s.flag = !c.expected;
    EXPECT_EQ(read({std::string("&GRP FLAG = ") + c.value + " /"}, s).iostat, 0) << c.value;
    EXPECT_EQ(s.flag, c.expected) << c.value;
  }
  Settings s;
  s.list = {1, 2, 3, 4, 5};
  // An empty place and "2*" leave elements 2, 4 and 5 as they were.
  EXPECT_EQ(read({"&GRP LIST = 9,, 8, 2* word = medVRef /"}, s).iostat, 0);
  EXPECT_EQ(s.list, (std::array<int, 5>{9, 2, 8, 4, 5}));
  // A word without quotes keeps its capitals and is filled to 8 characters.
  EXPECT_EQ(s.word, "medVRef ");
}

TEST(ParameterGroup, EmptyGroupAndMissingGroup) {
  Settings s;
  s.n = 4;
  input::LecturaGrupo r = read({"&GRP", "/"}, s);
  EXPECT_EQ(r.iostat, 0);
  EXPECT_EQ(s.n, 4);
  r = read({"&GRP/"}, s);
  EXPECT_EQ(r.iostat, 0);
  // Neither line opens the group: GRPX only begins with the name, and the second lacks the "&".
  // The reader runs to the end, gives -1, and n keeps its 4.
  r = read({"&GRPX N = 1 /", "GRP N = 2 /"}, s);
  EXPECT_EQ(r.iostat, -1);
  EXPECT_FALSE(r.encontrado);
  EXPECT_EQ(s.n, 4);
}

TEST(ParameterGroup, FaultsKeepWhatWasReadBeforeThem) {
  struct Case {
    std::vector<std::string> lines;
    int iostat;
    const char* name;
  };
  // The name reported is the one being read when the fault appears. A stray "5" or "=" after N = 3
  // is still charged to N. LIST = 6*0 overruns five elements, and LIST(0) lies before the first.
  // The last case ends without "/", which gives -1 and no name.
  const std::vector<Case> cases{
      {{"&GRP N = 3, IMAGENES = T /"}, input::kGrupoNombre, "IMAGENES"},
      {{"&GRP N = 3, X = abc /"}, input::kGrupoValor, "X"},
      {{"&GRP N = 3, N = 1.5 /"}, input::kGrupoValor, "N"},
      {{"&GRP N = 3, X = 'one' /"}, input::kGrupoValor, "X"},
      {{"&GRP N = 3, FLAG = 2 /"}, input::kGrupoValor, "FLAG"},
      {{"&GRP N = 3, X = 1 2 /"}, input::kGrupoDemasiados, "X"},
      {{"&GRP N = 3, LIST = 6*0 /"}, input::kGrupoDemasiados, "LIST"},
      {{"&GRP N = 3, LIST(0) = 1 /"}, input::kGrupoDemasiados, "LIST"},
      {{"&GRP N = 3, 5 /"}, input::kGrupoDemasiados, "N"},
      {{"&GRP N = 3, = 5 /"}, input::kGrupoSintaxis, "N"},
      {{"&GRP N = 3, X = = 2 /"}, input::kGrupoSintaxis, "X"},
      {{"&GRP N = 3, WORD = 'open /"}, input::kGrupoSintaxis, "WORD"},
      {{"&GRP N = 3, X = 1", "FLAG = T"}, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front());
    Settings s;
    const input::LecturaGrupo r = read(c.lines, s);
    EXPECT_EQ(r.iostat, c.iostat);
    EXPECT_TRUE(r.encontrado);
    EXPECT_EQ(r.nombre, c.name);
    // N = 3 comes before each fault and must survive it, even where the fault is a second value
    // for N itself.
    EXPECT_EQ(s.n, 3);
  }
}

TEST(ParameterGroup, TheEchoReadsBackToTheSameValues) {
  Settings a;
  // 1.0e-6 / 3.0 and 0.1f have no exact short decimal form, so they come back equal only if the
  // echo writes enough digits.
  a.n = 7, a.x = 1.0e-6 / 3.0, a.r = 0.1f, a.flag = true, a.word = "it's    ", a.list = {1, -2, 3, 4, 5};
  a.names = {"ab  ", "cd  "};
  const std::vector<std::string> text = input::TextoGrupo("grp", a.entries());
  EXPECT_EQ(text.front(), "&GRP");
  EXPECT_EQ(text[1], " N = 7,");
  EXPECT_EQ(text[4], " FLAG = T,");
  // The quote is doubled and the trailing blanks are written, both needed for the word to return
  // unchanged.
  EXPECT_EQ(text[5], " WORD = 'it''s    ',");
  EXPECT_EQ(text[6], " LIST = 1, -2, 3, 4, 5,");
  EXPECT_EQ(text.back(), "/");
  Settings b;
  ASSERT_EQ(read(text, b).iostat, 0);
  // These comparisons are exact, also for the real numbers; a tolerance would hide digits lost in
  // the echo.
  EXPECT_EQ(b.n, a.n);
  EXPECT_EQ(b.x, a.x);
  EXPECT_EQ(b.r, a.r);
  EXPECT_EQ(b.flag, a.flag);
  EXPECT_EQ(b.word, a.word);
  EXPECT_EQ(b.list, a.list);
  EXPECT_EQ(b.names, a.names);
}

}  // namespace
