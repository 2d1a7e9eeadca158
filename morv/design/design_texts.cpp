/*
 * Holds the tutorial's wording in fixed compile-time tables and hands it out as views, so no text
 * is copied. An accessor that takes a number counts from 1, checks the range and subtracts one to
 * index its table; a number outside the range gives empty text instead of an out-of-bounds read.
 * The views point at static storage and stay valid for the whole run. One table entry becomes one
 * screen row, so the order of entries and the blank ones are part of the layout.
 */
#include "morv/design/design_texts.h"

namespace morv {
namespace {

constexpr std::array<std::string_view, 16> kIntroduction = {
    "     Sample Design",      "         \xC4\xC4\xC4\xC4\xC4",
    "In the examples we will", "select a sample of 8",
    "boxes from a population", "of 32 boxes. Each box in",
    "the population has an",   "identification number",
    "printed above it (1-32)", "and its value recorded",
    "inside it. You will see", "the sample, the mean of",
    "the sample, and the",     "difference between the",
    "population and sample",   "means.",
};

constexpr std::array<std::string_view, 3> kResultsHeader = {
    "    Sample Results",
    "         \xC4\xC4\xC4\xC4\xC4",
    "Case  Box Num  Box Value",
};

// Row i - 1 belongs to menu item i. The first five rows must also keep the order of the method
// numbers, because CarryOutDesignChoice uses the item number as the method number. An empty second
// string marks a description that fits on one line. A missing row would still compile and show as
// two empty lines.
constexpr std::array<std::array<std::string_view, 2>, kDesignItems> kItemDescriptions = {{
    {"1. Selecting a Simple Random Sample", "without replacement."},
    {"2. Selecting a Systematic Random Sample.", ""},
    {"3. Selecting a Replicated Systematic Random Sample.", ""},
    {"4. Selecting a Stratified Sample with", "Simple Random Sampling within the strata."},
    {"5. Selecting a Thin Zone Sample.", ""},
    {"6. Generating a sampling distribution of a mean for",
     "Simple Random Samples with replacement."},
}};

using MethodTextLines = std::array<std::string_view, kMethodTextLines>;
using MethodPageLines = std::array<std::string_view, kMethodPageLines>;

// Indexed by method - 1. The figures follow from 32 boxes and a sample of 8. Method 2 has the
// interval 32 / 8 = 4, so a start of 3 picks 3, 7, 11, 15, 19, 23, 27 and 31. Method 3 has
// replicates of 4 cases, so the interval is 32 / 4 = 8, and the starts 2 and 5 give 2, 10, 18, 26
// and 5, 13, 21, 29. Method 4 reaches 8 as 2 strata of 4 cases, method 5 as 4 strata of 2.
constexpr std::array<MethodTextLines, kMethodCount> kMethodTexts = {{
    {"Now we will select a simple random sample of 8 boxes",
     "by selecting 8 different random numbers between 1 and",
     "32. The 8 boxes with these identification numbers make", "up the simple random sample.", "",
     ""},
    {"In systematic random sampling the population size (32)",
     "is divided by the sample size (8) to get the interval",
     "(4). Next, a random number between 1 and the interval",
     "is selected. The box with this number is the first",
     "sample case. To get the next case number we add the",
     "interval to the random number and so on."},
    {"In this method we select 2 systematic random samples",
     "of size 4 which gives a total sample of size 8.",
     "See Option 2 for systematic random selection. The",
     "interval is 8 and we select 2 random numbers between",
     "1 and 8. The first number starts the first replicate",
     "and the second number starts the second replicate."},
    {"In this method the population is divided into 2",
     "strata, the top 16 (first stratum) and the bottom 16",
     "(second stratum). Next, we select a simple random",
     "sample of 4 cases in the first stratum and a simple",
     "random sample of 4 cases in the second stratum giving", "a total sample of 8 cases."},
    {"In this method the population is divided into 4",
     "strata, each row will be a stratum. Next 2 cases are",
     "randomly selected in each stratum. The first case",
     "selected in each stratum is replicate 1 and the second", "case is replicate 2.", ""},
}};

// An empty string between paragraphs makes a gap, since blank rows take the same height as others;
// those at the end only fill the page up to kMethodPageLines. WriteLines does not wrap, so a
// sentence that grows has to be broken again by hand. A page without trailing blanks, such as the
// first, has no spare row to grow into.
constexpr std::array<MethodPageLines, kMethodCount> kMethodPages = {{
    {
        "Simple Random Sampling",
        "",
        "There are two ways to select Simple Random Samples (SRS) called with and",
        "without replacement. In sampling without replacement, no duplicates are",
        "allowed in the random numbers selected and so each member of the population",
        "can be included only once in the sample. In sampling with replacement, the",
        "same random number may be selected more than once and so a member of the",
        "population may be included more than once in the sample.",
        "",
        "It is possible to estimate the sampling error for SRS from the data in the",
        "sample itself using formulas found in most statistics texts. Sampling",
        "without replacement has a smaller sampling error than sampling with",
        "replacement but the difference between the two methods is trivial if the",
        "sample is a small part of the population. The sampling error for sampling",
        "without replacement adjusts the formula used for sampling with replacement",
        "by use of a coefficient called the finite population correction factor (FPC).",
        "",
        "Simple Random Sampling with replacement is rarely used in studies unless it",
        "is part of a very complex sample design. However, it is used as a standard",
        "against which the precision of all other sample designs are evaluated.",
    },
    {
        "Systematic Random Sampling",
        "",
        "Systematic random sampling, sometimes called one in N sampling, is the",
        "easiest type of sample to select. It is used frequently in practice although",
        "its sampling error can not be measured from the data in the sample itself.",
        "",
        "Special steps must be taken if the sampling interval (population size",
        "divided by sample size) is not an integer as it is in the illustrative",
        "example. The easiest of these procedures is to round off the sampling",
        "interval (e.g. 2000/6 = 333.67 to 334). Simple rounding can lead to an",
        "increase in the sampling error and introduce a bias although the increase in",
        "the error and bias is slight when the interval is larger than 20. Other",
        "more complex procedures for selecting systematic samples with a decimal",
        "interval do not increase the sampling error.",
        "",
        "The sampling error for systematic sampling is very much affected by the",
        "order in which the population is listed. If the population is in random order",
        "then systematic sampling is equivalent to simple random sampling. Other types",
        "of order in the population listing can make systematic sampling more or less",
        "efficient than simple random sampling.",
    },
    {
        "Systematic Random Sampling With Replication",
        "",
        "Systematic random sampling with replication is similar to systematic random",
        "sampling, as each replicate is a systematic random sample. The sampling",
        "error of the replicated sample can be calculated from the sample itself by",
        "analyzing the differences between the replicates. The greater the number of",
        "replicates the better the estimate of the sampling error. Many studies use",
        "ten replicates which gives a good estimate of the sampling error.",
        "",
        "The formula for calculating the sampling error for systematic random samples",
        "with replication is rarely given in textbooks. The formula will be found in",
        "a textbook on sample design published in 1990 (your teacher can name it).",
        "",
        "The replicates can be selected with or without replacement but are most",
        "often selected without replacement.",
        "",
        "",
        "",
        "",
        "",
    },
    {
        "Stratified Sampling",
        "",
        "Stratifying a sample means dividing the population into parts, called strata,",
        "such that each member of the population falls into one and only one part.",
        "The sample in each stratum is selected independently from the sample selected",
        "in the other strata. As a result the method of selecting the sample (SRS,",
        "Systematic etc.) and the sampling fraction (Sample Size/Population Size) can",
        "be set separately for each stratum. One method of selection can be used in",
        "one stratum and a second method in a different stratum. A high sampling ratio",
        "can be set in one stratum and a lower sampling ratio in another stratum.",
        "",
        "The sampling error for a stratified sample can be calculated from the data",
        "in the sample if the sampling error can be calculated for each stratum (for",
        "example if each stratum uses SRS). The formula for calculating the sampling",
        "error for stratified samples will be found in a number of textbooks on",
        "sampling.",
        "",
        "The sampling error for stratified samples will usually be smaller than the",
        "sampling error for simple random samples. This is particularly true if there",
        "are differences between the strata in the variables under study.",
    },
    {
        "Thin Zone Sampling",
        "",
        "Thin zone sampling is an efficient way of selecting a sample from any list.",
        "It was developed by survey statisticians and is described in a textbook on",
        "sample design published in 1990 (your teacher can name it). The procedure",
        "involves dividing the list into equal sized strata, called thin zones, and",
        "selecting a replicated sample within each thin zone (an equal number of",
        "replicates are selected in each thin zone).",
        "",
        "The sampling error for thin zone sampling can be calculated from the data in",
        "the sample very easily with the formulas given in the 1990 textbook noted",
        "above. The sampling error is generally smaller than the error for simple",
        "random sampling. Thin zone sampling can be done with stratified sampling by",
        "using thin zone selection within a stratum.",
        "",
        "Replicated systematic sampling is a special case of thin zone sampling.",
        "",
        "",
        "",
        "",
    },
}};

}  // namespace

std::span<const std::string_view> PanelIntroduction() {
  return kIntroduction;
}

// Replaces the introduction once the student starts the selection, and is drawn again at each
// repeat before the new rows are written.
std::span<const std::string_view> ResultsHeader() {
  return kResultsHeader;
}

// The pair is returned by value, but its views still refer to static literals. Item 1 reads row 0
// and item 6 reads row 5.
std::array<std::string_view, 2> DesignItemDescription(int item) {
  // The check has to come before the subtraction: item 0 would give index -1, which std::array
  // takes as a huge unsigned number.
  if (item < 1 || item > kDesignItems) return {};
  return kItemDescriptions[item - 1];
}

// A valid method gives kMethodTextLines entries, with the trailing empty ones included. Item 6 of
// the menu is not a method and gives an empty span.
std::span<const std::string_view> MethodText(int method) {
  if (method < 1 || method > kMethodCount) return {};
  return kMethodTexts[method - 1];
}

// The bounds are those of MethodText. WriteLines loops over the size of the span, so an unknown
// method draws nothing.
std::span<const std::string_view> MethodPage(int method) {
  if (method < 1 || method > kMethodCount) return {};
  return kMethodPages[method - 1];
}

}  // namespace morv
