// The tutorial's texts: the results panel, the item descriptions, and the short text and
// full page that explain each selection method. Texts are code-page-437 bytes.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "morv/design/box_population.h"

namespace morv {

// ---- Results panel. Lines 1..16 of the introduction, lines 1..3 of the results header
// and lines 14..18 of the calculated results (the last three take a number).
inline constexpr int kPanelLines = 18;
std::span<const std::string_view> PanelIntroduction();
std::span<const std::string_view> ResultsHeader();
inline constexpr int kFirstCalculatedLine = 14;
inline constexpr std::string_view kCalculatedResultsTitle = "Calculated Results";
inline constexpr std::string_view kCalculatedResultsRule = " \xC4\xC4\xC4\xC4";
inline constexpr std::string_view kPopulationAvgLabel = "Population Avg: ";
inline constexpr std::string_view kSampleAverageLabel = "Sample Average: ";
inline constexpr std::string_view kAbsoluteDiffLabel = "Absolute Diff.: ";

// ---- The tutorial's menu items 1..6: two description lines each (the second may be
// empty).
inline constexpr int kDesignItems = 6;
inline constexpr int kSamplingDistributionItem = 6;
std::array<std::string_view, 2> DesignItemDescription(int item);

// ---- Area 4 while a method waits and after it ran.
inline constexpr std::string_view kContinueSamplingLine = "Enter: Continue Sampling";
inline constexpr std::string_view kReturnToMenuLine = "Esc:   Return to Menu Box";
inline constexpr std::string_view kRepeatSamplingLine = "Enter: Repeat Sampling";
inline constexpr std::string_view kMoreInformationLine = "F6:    More information on this method";
inline constexpr std::string_view kPossibleSamplesTail =
    " samples could be selected with this method.";
inline constexpr std::string_view kReplicatesLine =
    "Replicates are used to estimate the sampling error.";

// ---- Method explanations (methods 1..5; other numbers give no lines).
inline constexpr int kMethodTextLines = 6;
inline constexpr int kMethodPageLines = 20;
std::span<const std::string_view> MethodText(int method);
std::span<const std::string_view> MethodPage(int method);

}  // namespace morv
