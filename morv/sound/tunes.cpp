// The program's stored tunes, played at random on the welcome screens.
#include <string_view>

#include "morv/sound/music.h"

namespace morv {

// The view points into static storage, so it stays valid after the return. An empty view for a bad
// number makes PlayWelcomeMusic wait 500 ms instead of playing.
std::string_view Tune(int number) {
  // A new tune needs kTuneCount raised too: a surplus entry does not compile, while a missing one
  // would leave an empty view that the random draw could still pick.
  static constexpr std::string_view kTunes[kTuneCount] = {
      "T70 O3 L48 c*3cc*3cc*3c c*3cc*3cc*3e g*3eg*3eg*3ec*3cc*3cc*3e ",
      "T152 O4 c8 L24 ccc L8 cccc c L24 ccc L8 ccec g L24 ggg8 ",
      "T100O3L16 bag+a>c8p8dc<b>ce8p8fed+ebag+abag+a>c8 ",
      "T180O2 g4.>c8e-4.c8<b4.>c16d16c2<a-4.b-16>c16<g6 ",
      "T120O3L8 MNe4ag+ab>cdeae4d4cac4<b4a2p4a>c<a4g4f+  ",
      "T128O3 L8MSpgggg&f+16&g16!agf+aaaa&g16&a16!bagb>  ",
      "T200O3 L4f2.cf2.cfcfa>c2p2<b-2.gb-2.gb-gegc2      ",
      "T180L8O4 ed+ed+e<b>dc<a4.ceab4P8eg+b>c4P4ed+ed+e<b>dc<a4p8ceab4p8d>c<ba4 ",
      "T120O4 L8MNe2<ab>cde*3ce*3ce*3<a>c<af>c<a*5>dc<b  ",
      "T120L8O4 c4d.c16<a2a.g16a.b-16a4.p8b-4g.>c16<a4.p8f4d.g16c4.  ",
      "T144O3L16 p8ccc8ccc8ccf8g8a8ccc8ccf8a8g8e8c8ccc8ccc8ccf8g8a8  ",
  };
  if (number < 1 || number > kTuneCount) return {};
  return kTunes[number - 1];
}

int RandomTuneNumber(UniformRandom& random) {
  return 1 + static_cast<int>(random.Below(kTuneCount));
}

}  // namespace morv
