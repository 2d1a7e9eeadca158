// Delimited text (a spreadsheet's CSV) besides morv's plain text: how a file's layout is
// recognised, how its fields, numbers and names are read, and what its import gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "morv/base/numbers.h"
#include "morv/db/data_text.h"
#include "morv/db/database.h"
#include "morv/db/import.h"
#include "morv/db/import_summary.h"
#include "tests/morv/db/work_dir_fixture.h"

namespace morv {
namespace {

using Fields = std::vector<std::string>;

// A delimiter at the end of a record opens one more, empty field, so "1,,3," has four fields. A
// quote opens a quoted field only as the field's first character after blanks; inside one, the
// delimiter is plain text and a doubled quote stands for one.
TEST(Delimited, FieldsSplitAtTheDelimiterOutsideQuotes) {
  struct Case {
    const char* record;
    char delimiter;
    Fields fields;
  } cases[] = {
      {"1,2,3", ',', {"1", "2", "3"}},
      {" 1 , 2 ,3 ", ',', {"1", "2", "3"}},  // blanks around a field are dropped
      {"1,,3,", ',', {"1", "", "3", ""}},
      {R"("a, b",2)", ',', {"a, b", "2"}},
      {R"("say ""hi""",2)", ',', {R"(say "hi")", "2"}},
      {R"( " kept " ,2)", ',', {" kept ", "2"}},   // a quoted field keeps its blanks
      {R"(5" tall,2)", ',', {R"(5" tall)", "2"}},  // a quote inside a field is a character
      {"1,5;2,5", ';', {"1,5", "2,5"}},
      {"a b\t1,5\t2", '\t', {"a b", "1,5", "2"}},
      {"one", ',', {"one"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplitDelimited(c.record, c.delimiter), c.fields) << c.record;
}

// The importer needs this to tell whether a line break ends a record or belongs to a quoted field.
// The delimiter matters because only a quote at the start of a field opens one.
TEST(Delimited, ARecordGoesOnWhileAQuoteIsOpen) {
  EXPECT_TRUE(EndsInsideQuotes(R"(1,"two)", ','));
  EXPECT_FALSE(EndsInsideQuotes(R"(1,"two")", ','));
  EXPECT_FALSE(EndsInsideQuotes(R"(1,"a ""quote"" in")", ','));
  EXPECT_FALSE(EndsInsideQuotes(R"(5",2)", ','));  // not at a field's start
  // The quote opened in field 2 runs over the line break and the comma and closes before the c, so
  // the record is complete.
  EXPECT_FALSE(EndsInsideQuotes("1,\"a\nb,\"c", ','));
  // Here the quote before the c is doubled, which makes it a character of the field, and the field
  // is still open at the end.
  EXPECT_TRUE(EndsInsideQuotes("1,\"a\nb,\"\"c", ','));
}

// With a decimal comma allowed, a decimal point is still read, but a field with both, or with two
// commas, has no value instead of a guessed one. "12,5" gives 12.5 with the flag and nothing
// without it.
TEST(Delimited, ADecimalCommaIsReadOnlyWhereTheLayoutHasOne) {
  struct Case {
    const char* field;
    bool decimal_comma;
    std::optional<double> value;
  } cases[] = {
      {"12,5", true, 12.5},          {"12.5", true, 12.5},
      {"-0,25e1", true, -2.5},       {"1.234,5", true, std::nullopt},
      {"1,2,3", true, std::nullopt}, {"12,5", false, std::nullopt},
      {"NA", true, std::nullopt},    {"", true, std::nullopt},
  };
  for (const Case& c : cases) {
    // An empty optional equals only another empty one, so a field that is refused can't pass for
    // the value 0.
    EXPECT_EQ(ParseFieldNumber(c.field, c.decimal_comma), c.value)
        << c.field << " " << c.decimal_comma;
  }
}

// Blank lines inside the text come back as empty strings, which the one-column cases need. The
// line feed that ends the text adds no extra line, and a carriage return would stay at the end of
// its line.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The input and the expected reading of one file. named_csv stands for what the file's name would
// say, as DetectLayout gets only lines and not a path.
struct LayoutCase {
  const char* name;
  std::string text;
  bool named_csv;
  TextLayout expected;
  // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
  // the object's raw bytes.
  friend void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }
};

class DetectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Runs once for each case of the list below. The whole TextLayout is compared, so a right
// delimiter with a wrong decimal comma or names flag fails too.
TEST_P(DetectLayoutTest, ChoosesTheReadingThatFindsTheValues) {
  EXPECT_EQ(DetectLayout(LinesOf(GetParam().text), GetParam().named_csv), GetParam().expected);
}

using Kind = TextLayout::Kind;
constexpr TextLayout kPlain{};
// The values in order are the kind, the delimiter, whether a comma is a decimal sign, and whether
// the first line holds names.
constexpr TextLayout kComma{Kind::kDelimited, ',', false, false};
constexpr TextLayout kCommaNames{Kind::kDelimited, ',', false, true};

// Many cases come in pairs that differ in one point. A single column has no delimiter to go by, so
// "height" above two numbers is delimited only when the name says CSV. Quoted "1990" and "2000"
// above bare numbers are names, but where every line is quoted the first is data too. The function
// at the end turns each case's name into a test name, so the names must differ and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DetectLayoutTest,
    ::testing::Values(
        LayoutCase{"plain", "5.1 3.5 1\n4.9 3.0 1\n", false, kPlain},
        LayoutCase{"plain_with_a_decimal_comma_field", "1 2 12,5\n3 4 5\n", false, kPlain},
        LayoutCase{"plain_with_decimal_commas_between_blanks", "1,5 2,5 3,5\n4,5 5,5 6,5\n", false,
                   kPlain},
        LayoutCase{"plain_named_csv", "1 2 3\n4 5 6\n", true, kPlain},
        LayoutCase{"plain_tab_in_a_field", "1\t2 3\n4\t5 6\n", false, kPlain},
        LayoutCase{"csv", "5.1,3.5\n4.9,3.0\n", false, kComma},
        LayoutCase{"csv_with_names", "length,width\n5.1,3.5\n", false, kCommaNames},
        LayoutCase{"csv_with_blanks_after_commas", "1, 2, 3\n4, 5, 6\n", false, kComma},
        LayoutCase{"csv_quoted", "\"a\",\"b\"\n\"1.5\",\"2\"\n", false, kCommaNames},
        LayoutCase{"csv_all_quoted", "\"1.5\",\"2\"\n\"2.5\",\"3\"\n", false, kComma},
        LayoutCase{"csv_names_like_numbers", "\"1990\",\"2000\"\n1.5,2\n", false, kCommaNames},
        LayoutCase{"csv_with_a_byte_order_mark", "\xEF\xBB\xBFx,y\n1,2\n", false, kCommaNames},
        LayoutCase{"csv_ragged", "a,b\n1,2\n3\n", false, kCommaNames},
        LayoutCase{"semicolons", "L\xC3\xA4nge;Breite\n5,1;3,5\n", false,
                   TextLayout{Kind::kDelimited, ';', true, true}},
        LayoutCase{"tabs", "a\tb\n1.5\t2\n", false,
                   TextLayout{Kind::kDelimited, '\t', false, true}},
        LayoutCase{"tabs_with_decimal_commas", "L\xC3\xA4nge\tBreite\n5,1\t3,5\n4,9\t3\n", false,
                   TextLayout{Kind::kDelimited, '\t', true, true}},
        // "1,234" may be thousands: its column is left out and said rather than read as 1.234.
        LayoutCase{"tabs_with_what_may_be_thousands", "a\tb\n1,234\t3\n", false,
                   TextLayout{Kind::kDelimited, '\t', false, true}},
        LayoutCase{"tabs_with_points_and_a_comma_in_a_text", "a\tb\n1.5\tx,y\n2.5\t3,5\n", false,
                   TextLayout{Kind::kDelimited, '\t', false, true}},
        LayoutCase{"one_column_named_csv", "height\n1.5\n2.5\n", true, kCommaNames},
        LayoutCase{"one_column_named_txt", "height\n1.5\n2.5\n", false, kPlain},
        // The words of a name are no values: "Variable 1" above one column, as exported.
        LayoutCase{"one_column_named_csv_with_a_number_in_its_name", "Variable 1\n1.5\n\n2.5\n",
                   true, kCommaNames},
        LayoutCase{"one_column_named_txt_with_a_number_in_its_name", "Variable 1\n1.5\n2.5\n",
                   false, kPlain},
        LayoutCase{"names_only_as_plain", "a,b\nx,y\n", false, kPlain}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The byte E4 alone is not valid UTF-8, so it is read as Windows-1252; both spellings of the
// letter end as the one byte 84. The literal with \x01 is split in two because a hex escape takes
// in every hex digit after it, and the letter c is one.
TEST(Delimited, ColumnNamesAreCodePage437TextOf22Characters) {
  struct Case {
    std::string field;
    std::string name;
  } cases[] = {
      {"sepal length", "sepal length"},
      {"L\xC3\xA4nge", "L\x84nge"},                   // UTF-8
      {"L\xE4nge", "L\x84nge"},                       // Windows-1252
      {"\xE2\x82\xAC per m\xC2\xB2", "? per m\xFD"},  // no euro sign in code page 437
      {"a\tb\x01"
       "c",
       "abc"},                          // control characters dropped
      {"\xE2\x80\xA2 item", "? item"},  // a bullet is a control's picture there
      {std::string(30, 'x'), std::string(22, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(ColumnName(c.field, 22), c.name) << c.field;
}

// The ending is compared without case and has to be an ending: the bare name "csv" has no point
// before it and doesn't count.
TEST(Delimited, FilesNamedCsvOrTsv) {
  EXPECT_TRUE(NamedDelimited("data/Iris.CSV"));
  EXPECT_TRUE(NamedDelimited("x.tsv"));
  EXPECT_FALSE(NamedDelimited("iris.txt"));
  EXPECT_FALSE(NamedDelimited("csv"));
}

TEST(ImportSummary, SaysWhatTheFileHeldInOneLineOrInLinesForBoxes) {
  // After the layout and the counts of cases and variables come two lists of columns, first those
  // without numbers, then those beyond the 17 that fit. Columns are numbered from 1 as they stand
  // in the file.
  ImportSummary csv{kCommaNames, 150, 4, {{5, "species"}}, {}, 0, 0, ""};
  EXPECT_EQ(SummaryText(csv),
            "CSV, 150 cases, 4 variables, names from the first line, column 5 'species' has no "
            "numbers: left out");
  // The second argument is the longest line a message box takes, in characters. Each line is a
  // message of its own, so the order here is the order shown.
  EXPECT_EQ(SummaryLines(csv, 47),
            (Fields{"CSV: 150 cases, 4 variables", "Names from the first line",
                    "Column 5 'species' has no numbers: left out"}));
  EXPECT_TRUE(SummaryIsNews(csv));

  // The one-line text lists the left-out columns with their names, while the box has room only for
  // the range 20-22. One case is written in the singular.
  ImportSummary wide{kComma, 1, 17, {{2, ""}, {3, ""}}, {{20, "t"}, {21, "u"}, {22, "v"}},
                     0,      0, ""};
  EXPECT_EQ(SummaryText(wide),
            "CSV, 1 case, 17 variables, columns 2 and 3 have no numbers: left out, columns 20 "
            "'t', 21 'u' and 22 'v' left out: a population holds at most 17 variables");
  EXPECT_EQ(SummaryLines(wide, 47),
            (Fields{"CSV: 1 case, 17 variables", "Columns 2 and 3 have no numbers: left out",
                    "Columns 20-22 left out: 17 variables at most"}));

  // Plain text has fields and no names, so three neighbours shrink to "18 to 20" even in the long
  // form.
  ImportSummary plain{kPlain, 3, 17, {}, {{18, ""}, {19, ""}, {20, ""}}, 0, 0, ""};
  EXPECT_EQ(SummaryText(plain),
            "Plain text, 3 cases, 17 variables, fields 18 to 20 left out: a population holds at "
            "most 17 variables");
  // Plain text that fits whole is no news; the database screens then import it without a message.
  EXPECT_FALSE(SummaryIsNews(ImportSummary{kPlain, 3, 2, {}, {}, 0, 0, ""}));

  // A long name is cut so that the line fits its box.
  ImportSummary long_name{kComma, 2, 1, {{12, std::string(22, 'n')}}, {}, 0, 0, ""};
  // The name gets what the fixed words leave: 11 characters stand before it and 29 after it,
  // counting the three dots, so 47 - 40 = 7 letters remain. All 22 letters would have made a line
  // of 59.
  const Fields lines = SummaryLines(long_name, 47);
  EXPECT_EQ(lines[1], "Column 12 '" + std::string(7, 'n') + "...' has no numbers: left out");
  EXPECT_LE(lines[1].size(), 47u);
}

// Imports texts through real files in a work directory, so that a test can check the result
// returned, the summary and the bytes stored. The iris helpers derive their forms from one shipped
// file, which lets tests compare imports of the same values.
class DelimitedImport : public WorkDirTest {
 protected:
  // The base class prepares the work directory, so it has to go first. A failed ASSERT here makes
  // GoogleTest skip the test body.
  void SetUp() override {
    WorkDirTest::SetUp();
    PopulationTable list{};
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
  }
  // The result is handed back unchecked because some tests expect a failure. The name is part of
  // the input: its ending can decide how a single column is read.
  ImportResult Import(int slot, const std::string& name, const std::string& text) {
    WriteText(name, text);
    return ImportPopulation(ctx_, slot, Path(name));
  }
  // The shipped iris data: as shipped (data/iris.csv), as morv's plain text, and as a
  // spreadsheet saves it with the species as text, CR LF and a byte-order mark.
  static std::string IrisCsv() {
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/data/iris.csv", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string IrisPlain() {
    std::string text = IrisCsv();
    // The names have to go before the commas do, as a name such as "sepal length" would otherwise
    // become two fields. Without a line feed, find gives npos, npos + 1 wraps to 0, and nothing is
    // erased.
    text.erase(0, text.find('\n') + 1);
    for (char& c : text) c = c == ',' ? ' ' : c;
    return text;
  }
  static std::string IrisSpreadsheet() {
    // The species codes start at 1; the empty first entry lets a code serve directly as the index.
    const char* species[] = {"", "setosa", "versicolor", "virginica"};
    std::string out =
        std::string(kUtf8ByteOrderMark) +
        "\"Sepal.Length\",\"Sepal.Width\",\"Petal.Length\",\"Petal.Width\",\"Species\"\r\n";
    std::istringstream in(IrisPlain());
    // The loop reads the four measurements and its body reads the code, so each turn takes one
    // line of five numbers. It ends when no further measurement can be read.
    for (double a, b, c, d; in >> a >> b >> c >> d;) {
      int code;
      in >> code;
      std::ostringstream line;
      line << a << "," << b << "," << c << "," << d << ",\"" << species[code] << "\"\r\n";
      out += line.str();
    }
    return out;
  }
};

TEST_F(DelimitedImport, IrisAsASpreadsheetSavesItHasFourNamedVariablesAndTheLabelColumnSaid) {
  const ImportResult r = Import(1, "iris.csv", IrisSpreadsheet());
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.cases, 150);
  EXPECT_EQ(r.population.variables, 4);
  EXPECT_EQ(SummaryText(r.summary),
            "CSV, 150 cases, 4 variables, names from the first line, column 5 'Species' has no "
            "numbers: left out");
  EXPECT_EQ(r.variables[0].name, "Sepal.Length");
  EXPECT_EQ(r.variables[3].name, "Petal.Width");
  // Only four variables were kept, so the fifth record stays without values: the label column
  // takes no place in the table.
  EXPECT_EQ(r.variables[4].count, 0);
  VariableTable stored{};
  ASSERT_TRUE(LoadVariables(ctx_, 1, stored));
  // Reading the table back shows that what the caller was given is also what went to disk, names
  // included.
  EXPECT_EQ(stored, r.variables);
}

// Slot 1 takes the reference text and the variants go into slots 2 to 5. None of the changes an
// editor makes may add a case, alter a value or turn the layout into a delimited one.
TEST_F(DelimitedImport, PlainTextAsEditorsSaveItGivesTheSameFiles) {
  const std::string plain = "5.1 3.5 1\n4.9 3 NA\n-2e3 . 7\n";
  ASSERT_TRUE(Import(1, "plain.txt", plain).ok);
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"a byte-order mark", std::string(kUtf8ByteOrderMark) + plain},
      {"CR LF", "5.1 3.5 1\r\n4.9 3 NA\r\n-2e3 . 7\r\n"},
      {"no end to the last line", plain.substr(0, plain.size() - 1)},
      {"a Ctrl-Z at the end", plain + "\x1A"},
  };
  int slot = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportResult r = Import(++slot, "edited.txt", c.text);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.summary.layout, kPlain);
    for (const char* file : {"DATA.P0", "VARIA.P0", "HISTO.P0"}) {
      // The names are built with a fixed 0 before the digit, which holds for slots up to 9.
      EXPECT_EQ(Bytes(file + std::to_string(slot)), Bytes(file + std::string("1"))) << file;
    }
  }
}

// The values and histograms must match byte for byte. The variable files can't, since only the CSV
// brings names, so their records are compared one by one.
TEST_F(DelimitedImport, CsvAndPlainTextOfTheSameValuesGiveTheSameFilesButTheNames) {
  const ImportResult plain = Import(1, "iris.txt", IrisPlain());
  const ImportResult csv = Import(2, "iris.csv", IrisCsv());
  ASSERT_TRUE(plain.ok && csv.ok);
  EXPECT_EQ(Bytes("DATA.P01"), Bytes("DATA.P02"));
  EXPECT_EQ(Bytes("HISTO.P01"), Bytes("HISTO.P02"));
  const char* names[] = {"sepal length", "sepal width", "petal length", "petal width",
                         "species code"};
  for (int v = 0; v < 5; ++v) {
    // A copy of the plain record takes on the CSV's name; every other field must then agree as it
    // is.
    VariableRecord renamed = plain.variables[v];
    renamed.name = names[v];
    EXPECT_EQ(csv.variables[v], renamed) << v;
  }
  EXPECT_EQ(SummaryText(csv.summary), "CSV, 150 cases, 5 variables, names from the first line");
}

TEST_F(DelimitedImport, SemicolonsDecimalCommasEmptyCellsAndQuotedLineBreaks) {
  // The first record spans two lines, because its quoted note holds a line break and a semicolon.
  // The literals are split before "e" since that letter would otherwise be read as part of the hex
  // escape.
  const ImportResult r = Import(1, "de.csv",
                                "Gr\xC3\xB6\xC3\x9F"
                                "e;Gewicht;Notiz\n"
                                "1,5;70;\"zwei\nZeilen; mit Semikolon\"\n"
                                "2,5;;x\n"
                                "\n"  // a blank line between records is skipped
                                "3,5;80;\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.summary.layout, (TextLayout{Kind::kDelimited, ';', true, true}));
  EXPECT_EQ(r.population.cases, 3);
  EXPECT_EQ(r.population.variables, 2);
  EXPECT_EQ(r.variables[0].name,
            "Gr\x94\xE1"
            "e");
  // The mean of 1.5, 2.5 and 3.5, which comes out only if the commas were read as decimal signs.
  EXPECT_DOUBLE_EQ(r.variables[0].mean, 2.5);
  EXPECT_EQ(r.variables[1].count, 2);  // the empty cell is a missing value
  // The notes are two texts and an empty cell, so column 3 is left out as a column, though the
  // summary still names it.
  EXPECT_EQ(r.summary.without_numbers, (std::vector<ColumnNote>{{3, "Notiz"}}));
  std::vector<float> weights;
  ASSERT_TRUE(ReadVariableValues(ctx_, 1, 2, 2, weights));
  // Only the values present come back; the missing one of the second case is passed over.
  EXPECT_EQ(weights, (std::vector<float>{70, 80}));
}

// With one column, a blank line is the only way to write an empty cell, so it counts as a case
// between values. After the last value, or before the names, it does not.
TEST_F(DelimitedImport, BlankLinesOfOneColumnAreItsEmptyCells) {
  constexpr float kMissing = MissingValue;
  struct Case {
    const char* what;
    std::string text;
    std::vector<float> values;
  } cases[] = {
      {"blank lines between values",
       "height\n1.5\n\n2.5\n  \n\n3\n",
       {1.5f, kMissing, 2.5f, kMissing, kMissing, 3}},
      {"an empty first cell", "height\r\n\r\n1.5\r\n", {kMissing, 1.5f}},
      {"blank lines after the last value are no cells", "height\n1.5\n2\n\n\n", {1.5f, 2}},
      {"blank lines before the names", "\n\nheight\n1.5\n", {1.5f}},
      {"no names", "1.5\n\n2\n", {1.5f, kMissing, 2}},
  };
  // The five cases take slots 5 to 9, which leaves slot 1 free for the file of two columns.
  int slot = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ++slot;
    const ImportResult r = Import(slot, "one.csv", c.text);
    ASSERT_TRUE(r.ok) << r.message;
    // Missing cells count as cases: the first text has three values and three blank lines, hence
    // 6.
    EXPECT_EQ(r.population.cases, static_cast<int32_t>(c.values.size()));
    std::vector<uint8_t> expected;
    for (float x : c.values) {
      const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&x);
      // The data file is expected to be just the floats one after another, with no header.
      // Comparing bytes checks the exact pattern stored for a missing value.
      expected.insert(expected.end(), bytes, bytes + sizeof x);
    }
    EXPECT_EQ(Bytes(DataFileName(slot)), expected);
  }
  // A blank line of a file of several columns is no case.
  const ImportResult two = Import(1, "two.csv", "a,b\n1,2\n\n3,4\n");
  ASSERT_TRUE(two.ok) << two.message;
  // The blank line between two records is skipped: with two columns it is not a row of empty
  // cells.
  EXPECT_EQ(two.population.cases, 2);
}

TEST_F(DelimitedImport, CellsWithTextButNoNumberAreMissingAndSaid) {
  struct Case {
    const char* what;
    std::string text;
    int32_t cells;
    int line;
    std::string cell;
    std::string screen_line;  // the summary's last line in a message box
  } cases[] = {
      {"NA and . are counted", "a,b\n1,NA\n.,2\n3,\n", 2, 2, "NA",
       "2 cells missing, as 'NA' on line 2"},
      {"a thousands separator in a column of numbers", "income,n\n\"999\",1\n\"1,234\",2\n", 1, 3,
       "1,234", "1 cell missing, as '1,234' on line 3"},
      {"a unit", "w;h\n70 kg;1,8\n71;1,7\n", 1, 2, "70 kg", "1 cell missing, as '70 kg' on line 2"},
      {"the line a record begins on", "a,b\n1,2\n\"x\ny\",3\n4,\"#DIV/0!\"\n", 2, 3, "xy",
       "2 cells missing, as 'xy' on line 3"},
      {"a long cell is cut to fit", "a\n1\n" + std::string(60, 'z') + "\n", 1, 3,
       std::string(22, 'z'), "1 cell missing, as '" + std::string(13, 'z') + "...' on line 3"},
      {"empty cells and label columns are not", "a,b,label\n1,,x\n,2,y\n", 0, 0, "", ""},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ImportResult r = Import(++slot, "cells.csv", c.text);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.summary.cells_not_numbers, c.cells);
    EXPECT_EQ(r.summary.first_such_line, c.line);
    EXPECT_EQ(r.summary.first_such_cell, c.cell);
    const Fields lines = SummaryLines(r.summary, 47);
    // Here the label column is still reported, so the last line is no message about cells; it is
    // enough that the word "missing" doesn't appear.
    if (c.cells == 0) {
      EXPECT_EQ(SummaryText(r.summary).find("missing"), std::string::npos);
      continue;
    }
    // The long cell is cut twice, to 22 letters in the summary and to 13 here: 20 characters
    // before it, 13 letters and 14 after it, dots included, make 47.
    EXPECT_EQ(lines.back(), c.screen_line);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 47u) << line;
    // The long form gives the cell as the summary keeps it, without the shorter cut made for the
    // box.
    EXPECT_NE(
        SummaryText(r.summary).find(std::to_string(c.cells) + (c.cells == 1 ? " cell" : " cells") +
                                    " without a number read as missing (the first on line " +
                                    std::to_string(c.line) + ": '" + c.cell + "')"),
        std::string::npos)
        << SummaryText(r.summary);
    EXPECT_TRUE(SummaryIsNews(r.summary));
  }
}

TEST_F(DelimitedImport, TabSeparatedTextWithDecimalCommasAsAGermanSpreadsheetSavesIt) {
  // The name ends in .txt and its umlaut is a single Windows-1252 byte, so the tabs and the values
  // alone must show the layout.
  const ImportResult r = Import(1, "de.txt", "L\xE4nge\tBreite\r\n5,1\t3,5\r\n4,9\t3\r\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.variables, 2);
  EXPECT_EQ(r.variables[0].name, "L\x84nge");
  EXPECT_DOUBLE_EQ(r.variables[0].mean, 5.0);
  // The mean of 3.5 and 3: a whole number without a comma is fine in a column that has decimal
  // commas.
  EXPECT_DOUBLE_EQ(r.variables[1].mean, 3.25);
  // Had the commas not been taken as decimal signs, these cells would be counted here as text.
  EXPECT_EQ(r.summary.cells_not_numbers, 0);
}

// The label column uses up none of the 17 places. It is column 1, so v1 is column 2 and v17 column
// 18, and the first one beyond capacity is v18 in column 19.
TEST_F(DelimitedImport, TheFirst17ColumnsWithNumbersAreTakenAndTheOthersSaid) {
  std::string header = "label";
  std::string row = "x";
  for (int c = 1; c <= 19; ++c) {
    header += ",v" + std::to_string(c);
    row += "," + std::to_string(c);
  }
  const ImportResult r = Import(1, "wide.csv", header + "\n" + row + "\n" + row + "\n");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.population.variables, 17);
  EXPECT_EQ(r.variables[0].name, "v1");
  EXPECT_EQ(r.variables[16].name, "v17");
  EXPECT_EQ(r.summary.without_numbers, (std::vector<ColumnNote>{{1, "label"}}));
  EXPECT_EQ(r.summary.beyond_capacity, (std::vector<ColumnNote>{{19, "v18"}, {20, "v19"}}));
  // Two cases of 17 values each: nothing of the columns left out is stored.
  EXPECT_EQ(Bytes("DATA.P01").size(), 2u * 17 * kValueSize);

  // The same in plain text: fields 18 and 19 of every line are left out.
  std::string plain;
  for (int c = 1; c <= 19; ++c) plain += std::to_string(c) + " ";
  // The blank after the last number doesn't open a twentieth field, unlike a delimiter at the end
  // of a CSV record.
  const ImportResult p = Import(2, "wide.txt", plain + "\n");
  ASSERT_TRUE(p.ok) << p.message;
  EXPECT_EQ(p.population.variables, 17);
  EXPECT_EQ(p.summary.beyond_capacity, (std::vector<ColumnNote>{{18, ""}, {19, ""}}));
}

TEST_F(DelimitedImport, FailuresSayWhereAndAddNothing) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;
    ImportError error;
    std::string message;
    std::string screen_message;
  } cases[] = {
      {"a ragged line", "a.csv", "a,b\n1,2\n3\n", ImportError::kFieldCount,
       "Line 3 has 1 field; the first line has 2. Nothing was added.",
       "Line 3 has 1 field, not 2! Aborting..."},
      {"a quoted line break counts its lines", "b.csv", "a,b\n\"x\ny\",1\n1,2,3\n",
       ImportError::kFieldCount, "Line 4 has 3 fields; the first line has 2. Nothing was added.",
       "Line 4 has 3 fields, not 2! Aborting..."},
      {"no number anywhere", "c.csv", "a,b\nx,y\n", ImportError::kNoNumbers,
       "No column of the data file holds a number; nothing was added.",
       "No column holds a number! Aborting..."},
      {"a quote that never closes", "d.csv",
       "a,b\n1,\"" + std::string(kMaxRecordLength / 100, 'x') + "\n" +
           [] {
             std::string lines;
             // The quote stays open over 120 lines of 656 characters with their line feeds, 78,720
             // in all, so the limit of 65,536 is passed before the file ends.
             for (int i = 0; i < 120; ++i) lines += std::string(kMaxRecordLength / 100, 'y') + "\n";
             return lines;
           }(),
       ImportError::kLongRecord,
       "Line 2 starts a record longer than 65536 characters (a quote that is never closed?)", ""},
      {"a long line without quotes", "e.csv",
       "a,b\n1,2\n" + std::string(kMaxRecordLength, '1') + ",2\n", ImportError::kLongRecord,
       "Line 3 starts a record longer than 65536 characters. Nothing was added.",
       "Line 3 is too long! Aborting..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case can use slot 3 again only because the one before it left nothing there.
    const ImportResult r = Import(3, c.file, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
    // The expected text need only be the beginning of the message, so a case may leave out its
    // end.
    EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
    // An empty entry means that the screen text is not compared; its length is still checked
    // below.
    if (!c.screen_message.empty()) {
      EXPECT_EQ(r.screen_message, c.screen_message);
    }
    EXPECT_LE(r.screen_message.size(), 47u);
    PopulationTable list{};
    ASSERT_TRUE(LoadPopulationList(ctx_, list));
    // Slot 3 is entry 2 of the list and must still equal an unused record, just as its data file
    // must not exist.
    EXPECT_EQ(list[2], PopulationRecord{});
    EXPECT_FALSE(Exists("DATA.P03"));
  }
}

}  // namespace
}  // namespace morv
