/*
 * Tests the switches in a fixed sequence, so precedence comes from statement order and not from
 * the order typed. It edits a by-value copy, leaving the caller's settings unchanged.
 */
#include "morv/app/switches.h"

#include <array>
#include <string_view>

namespace morv {

SwitchSettings ApplySwitches(const ProgramArgs& args, SwitchSettings settings) {
  SetupRecord& s = settings.setup;
  if (HasSwitch(args, "/M")) settings.colour_display = false;
  if (HasSwitch(args, "/NS")) s.sounds = 0;
  if (HasSwitch(args, "/NM")) s.music = 0;
  if (HasSwitch(args, "/EXP")) s.number_format = 6;
  if (HasSwitch(args, "/P1")) s.printer_type = 1;
  if (HasSwitch(args, "/P2")) s.printer_type = 2;
  if (HasSwitch(args, "/L1")) s.printer_port = 1;
  if (HasSwitch(args, "/L2")) s.printer_port = 2;
  if (HasSwitch(args, "/L3")) s.printer_port = 3;
  constexpr std::array<std::string_view, 5> kFixed = {"/F0", "/F1", "/F2", "/F3", "/F4"};
  // The index is itself the stored notation: "/F3" sits at index 3 and stores 3. With "/F1" and
  // "/F4" both given, the later pass leaves 4.
  for (size_t decimals = 0; decimals < kFixed.size(); ++decimals) {
    if (HasSwitch(args, kFixed[decimals])) s.number_format = static_cast<uint8_t>(decimals);
  }
  if (HasSwitch(args, "/G")) s.number_format = 5;
  if (HasSwitch(args, "/EXP")) s.number_format = 6;
  if (HasSwitch(args, "/RP1")) settings.allow_remove_population1 = true;
  if (HasSwitch(args, "/NOMOUSE")) s.use_mouse = 0;
  return settings;
}

}  // namespace morv
