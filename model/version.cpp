/*
 * Turns the build's version macros into functions, so a new version recompiles only this source.
 */
#include "model/version.h"

const char* QuorvaneVersion() noexcept
{
    return QUORVANE_VERSION_TEXT;
}

int QuorvaneVersionMajor() noexcept
{
    return QUORVANE_VERSION_MAJOR;
}

int QuorvaneVersionMinor() noexcept
{
    return QUORVANE_VERSION_MINOR;
}

int QuorvaneVersionPatch() noexcept
{
    return QUORVANE_VERSION_PATCH;
}
