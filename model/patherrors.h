#pragma once
// What a path computation reports instead of a result. Every path function
// either returns a whole result or throws one of these (or a ProfileError
// while a profile is read); nothing is returned in part.

#include <stdexcept>
#include <string>

#include "model/fpfault.h"

// The input a PathArgumentError is about.
enum class PathArgument {
    Frequency,
    Distance,
    Elevation,
    LowerHeight,
    UpperHeight,
    SpaceElevation,
    EarthHeight,
    SpaceHeight,
    Emissivity,
    SurfaceTemperature,
    Temperature,
    Attenuation,
    MeanRadiatingTemperature,
};

// The name of the argument in messages: "frequency", "distance",
// "elevation", "lower height", "upper height", "space elevation", "earth
// height", "space height", "emissivity", "surface temperature",
// "temperature", "attenuation", "mean radiating temperature".
const char* PathArgumentName(PathArgument Which) noexcept;

// An input outside what the path method covers; the message names it.
class PathArgumentError : public std::invalid_argument {
public:
    PathArgumentError(PathArgument Which, const std::string& Message)
        : std::invalid_argument(Message), FWhich(Which)
    {}
    PathArgument Argument() const noexcept { return FWhich; }

private:
    PathArgument FWhich;
};

// A station that looks below its horizon sends its ray into the Earth: the
// ray is still descending when it reaches the ground. Argument() is the
// elevation; LimitElevation() is the lowest elevation (degrees, 0 or below)
// whose ray still clears the Earth from that station.
class RayMeetsEarthError : public PathArgumentError {
public:
    RayMeetsEarthError(double Elevation, double StationHeight, double LimitElevation);
    double LimitElevation() const noexcept { return FLimit; }

private:
    double FLimit;
};

// A ray sent down from a space station that turns (grazes) above the earth
// station's height and goes back out to space without reaching it.
// Argument() is the space elevation; LimitElevation() is the space elevation
// (degrees, below 0) whose ray arrives at the earth station grazing: rays
// sent at it or more steeply down reach the station.
class RayMissesEarthError : public PathArgumentError {
public:
    RayMissesEarthError(double SpaceElevation, double EarthHeight, double LimitElevation);
    double LimitElevation() const noexcept { return FLimit; }

private:
    double FLimit;
};

// The ray is turned back towards the ground inside the atmosphere (a
// ducting layer, where the refractive index falls faster with height than
// the Earth curves away): it never reaches the upper end of the path.
// Height() is the boundary (km) at which Snell's law has no solution.
class RayTrappedError : public std::runtime_error {
public:
    RayTrappedError(int Layer, double Height);
    int Layer() const noexcept { return FLayer; }
    double Height() const noexcept { return FHeight; }

private:
    int FLayer;
    double FHeight;
};

// A floating-point fault of the attenuation model in one layer of a path.
// Layer() is the layer's index, Height() the height (km) of its mid-point,
// where the layer's atmosphere was read.
class LayerFaultError : public std::runtime_error {
public:
    LayerFaultError(FloatingPointFault Fault, int Layer, double Height);
    FloatingPointFault Fault() const noexcept { return FFault; }
    int Layer() const noexcept { return FLayer; }
    double Height() const noexcept { return FHeight; }

private:
    FloatingPointFault FFault;
    int FLayer;
    double FHeight;
};
