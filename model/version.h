#pragma once
// The version of this Quorvane build, as the project's build description
// gives it ("0.1.0"). The build passes the numbers to version.cpp alone, so
// that no header is generated and nothing includes from the build folder.

const char* QuorvaneVersion() noexcept;
int QuorvaneVersionMajor() noexcept;
int QuorvaneVersionMinor() noexcept;
int QuorvaneVersionPatch() noexcept;
