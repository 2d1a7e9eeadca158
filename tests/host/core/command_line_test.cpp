/*
 * Checks how ParseCommandLine divides arguments between the host and the program. Each test calls
 * Parse, then compares the options, the arguments left for the program or the error messages.
 * Together they fix the rules: arguments with two dashes are the host's until a bare "--", others
 * pass through in order, and a bad value is reported without stopping the parse.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/platform.h"

namespace host {
namespace {

// Puts a program path in front, as a real argument array has, so the tests list only what follows
// it.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "/usr/bin/morv");
  return ParseCommandLine(int(args.size()), args.data());
}

TEST(ParseCommandLine, TakesHostOptionsAndLeavesTheProgramItsOwnInOrder) {
  const CommandLine cl = Parse(
      {"/D=work", "--video=headless", "--script=in.txt", "/NM", "--shot=out.png",
       "--text-dump=t.txt", "--seed=42", "--speaker-log=s.log", "--lpt-dir=lpt",
       "--lpt-status=slow", "--realtime", "--scale=3", "--adapter=hercules", "--monochrome", "/G"});
  EXPECT_TRUE(cl.errors.empty());
  EXPECT_EQ(cl.program_path, "/usr/bin/morv");
  EXPECT_EQ(cl.options.window_title, "morv");
  // The slash arguments stand first, in the middle and last among the host options, so both their
  // separation and their order are tested.
  EXPECT_EQ(cl.program_args, (std::vector<std::string>{"/D=work", "/NM", "/G"}));
  const Options& o = cl.options;
  EXPECT_EQ(o.video, Video::Headless);
  EXPECT_TRUE(o.video_given);
  EXPECT_EQ(o.script_path, "in.txt");
  EXPECT_EQ(o.shot_path, "out.png");
  EXPECT_EQ(o.text_dump_path, "t.txt");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.speaker_log_path, "s.log");
  EXPECT_EQ(o.lpt_dir, "lpt");
  EXPECT_EQ(o.lpt_status, LptStatus::Slow);
  EXPECT_TRUE(o.realtime);
  EXPECT_EQ(o.scale, 3);
  EXPECT_EQ(o.adapter, Adapter::Hercules);
  EXPECT_TRUE(o.monochrome);
  EXPECT_TRUE(o.extra.empty());
}

TEST(ParseCommandLine, DefaultsWithoutHostOptions) {
  const CommandLine cl = Parse({"/?"});
  EXPECT_TRUE(cl.errors.empty());
  EXPECT_EQ(cl.options.video, Video::Window);
  EXPECT_FALSE(cl.options.video_given);
  // No seed must stay distinguishable from a seed of 0.
  EXPECT_FALSE(cl.options.seed.has_value());
  EXPECT_EQ(cl.options.scale, 0);
  EXPECT_EQ(cl.options.adapter, Adapter::Vga);
  EXPECT_EQ(cl.options.lpt_status, LptStatus::Ready);
  EXPECT_FALSE(cl.options.realtime);
  EXPECT_EQ(cl.program_args, std::vector<std::string>{"/?"});
}

// An unknown name is kept, not reported. "--trace" and "--name=" both get an empty value, so the
// map cannot tell them apart.
TEST(ParseCommandLine, UnknownOptionsGoToExtra) {
  const CommandLine cl = Parse({"--trace", "--level=3", "--name="});
  EXPECT_TRUE(cl.errors.empty());
  EXPECT_EQ(cl.options.extra,
            (std::map<std::string, std::string>{{"trace", ""}, {"level", "3"}, {"name", ""}}));
  EXPECT_TRUE(cl.program_args.empty());
}

// The bare "--" is not passed on to the program, and the second seed must not replace the first.
TEST(ParseCommandLine, DoubleDashEndsTheHostOptions) {
  const CommandLine cl = Parse({"--seed=1", "--", "--seed=2", "x"});
  EXPECT_EQ(cl.options.seed, 1u);
  EXPECT_EQ(cl.program_args, (std::vector<std::string>{"--seed=2", "x"}));
}

TEST(ParseCommandLine, ShortDashArgumentsBelongToTheProgram) {
  const CommandLine cl = Parse({"-v", "-", "-x=1"});
  EXPECT_EQ(cl.program_args, (std::vector<std::string>{"-v", "-", "-x=1"}));
}

TEST(ParseCommandLine, EachBadValueGivesOneMessageNamingTheOption) {
  struct Case {
    const char* arg;
    const char* option_named;
  };
  // The values fail in different ways: unknown words, missing or empty values, a negative seed,
  // trailing letters as in "2x", a scale above 16, and a value given to a flag. "--=x" has no
  // option name, so the message must hold the whole argument.
  const Case cases[] = {
      {"--video=tv", "--video"},
      {"--video", "--video"},
      {"--seed=abc", "--seed"},
      {"--seed=-1", "--seed"},
      {"--seed=", "--seed"},
      {"--scale=17", "--scale"},
      {"--scale=2x", "--scale"},
      {"--adapter=cga", "--adapter"},
      {"--script=", "--script"},
      {"--shot", "--shot"},
      {"--speaker-log", "--speaker-log"},
      {"--lpt-dir=", "--lpt-dir"},
      {"--lpt-status=jammed", "--lpt-status"},
      {"--lpt-status", "--lpt-status"},
      {"--realtime=yes", "--realtime"},
      {"--monochrome=1", "--monochrome"},
      {"--=x", "--=x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    // The "/NM" after the bad option shows that parsing goes on.
    const CommandLine cl = Parse({c.arg, "/NM"});
    // ASSERT ends the test on an empty list, since errors[0] is read next.
    ASSERT_EQ(cl.errors.size(), 1u);
    EXPECT_NE(cl.errors[0].find(c.option_named), std::string::npos) << cl.errors[0];
    EXPECT_EQ(cl.program_args, std::vector<std::string>{"/NM"});
  }
}

TEST(ParseCommandLine, BadValueKeepsTheDefault) {
  const CommandLine cl = Parse({"--scale=99", "--video=tv", "--adapter=cga"});
  EXPECT_EQ(cl.errors.size(), 3u);
  EXPECT_EQ(cl.options.scale, 0);
  EXPECT_EQ(cl.options.video, Video::Window);
  // A rejected video value must not count as given either.
  EXPECT_FALSE(cl.options.video_given);
  EXPECT_EQ(cl.options.adapter, Adapter::Vga);
}

TEST(ParseCommandLine, AcceptsEveryVideoAdapterAndPrinterStatusValue) {
  EXPECT_EQ(Parse({"--video=window"}).options.video, Video::Window);
  EXPECT_EQ(Parse({"--video=terminal"}).options.video, Video::Terminal);
  EXPECT_EQ(Parse({"--adapter=ega"}).options.adapter, Adapter::Ega);
  EXPECT_EQ(Parse({"--adapter=vga"}).options.adapter, Adapter::Vga);
  const std::pair<const char*, LptStatus> statuses[] = {
      {"--lpt-status=ready", LptStatus::Ready},
      {"--lpt-status=slow", LptStatus::Slow},
      {"--lpt-status=paper-out", LptStatus::PaperOut},
      {"--lpt-status=not-ready", LptStatus::NotReady},
      {"--lpt-status=error", LptStatus::Error},
      {"--lpt-status=offline", LptStatus::Offline}};
  for (const auto& [arg, status] : statuses)
    EXPECT_EQ(Parse({arg}).options.lpt_status, status) << arg;
  EXPECT_EQ(Parse({"--scale=0"}).options.scale, 0);
  EXPECT_EQ(Parse({"--scale=16"}).options.scale, 16);
  // This is 2^64 - 1, so the seed must hold a full 64 bits unsigned.
  EXPECT_EQ(Parse({"--seed=18446744073709551615"}).options.seed, 18446744073709551615u);
}

}  // namespace
}  // namespace host
