// The version of the main program, shown to the user and compared with by the updater.
#pragma once

inline constexpr char kProgramVersion[] = "4.0.2.49428";
