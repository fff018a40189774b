// The columns of the Rules page's grid, for the files of the page that fill and read them.
#pragma once

inline constexpr int kColNumber = 0;  ///< the rule's number, also its drag handle
inline constexpr int kColType = 1;
inline constexpr int kColValue = 2;
inline constexpr int kColAction = 3;
inline constexpr int kColParm = 4;
inline constexpr int kColStop = 5;
inline constexpr int kColFired = 6;   ///< how often the rule acted on the sample, or what hides it
inline constexpr int kColCount = 7;
