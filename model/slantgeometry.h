#pragma once
// The geometry of rays that do not simply leave a station upward: a station
// looking below its horizon, whose ray descends to a lowest (grazing) point
// and rises again, and a ray sent down from a space station to an earth
// station. Along any ray of a spherically layered atmosphere
// n r cos(elevation) is the same at every point (Snell's law in spherical
// shells), with n the refractive index at the point's own height and r its
// distance from the Earth's centre (6371 km + height). The atmosphere is a
// profile's, read at single heights; above 100 km there is none (n = 1).
//
// Each function takes the edition first, as the path functions do; the
// refractive index, and so the geometry, is the same in every edition (the
// edition chooses line tables only). Every argument error names its
// argument (model/patherrors.h).

#include "model/atmosphereprofile.h"
#include "model/edition.h"
#include "model/patherrors.h"

// The radio refractive index (P.453) of the profile's atmosphere at the
// single Height (km), or 1 above 100 km. Throws std::out_of_range for a
// height below 0, NaN, or within 0 to 100 km but outside the profile;
// std::domain_error where the profile's atmosphere there is not physical.
double RefractiveIndexAt(const AtmosphereProfile& Profile, double Height);

// The height (km) where the ray of a station at StationHeight (km, 0 to
// 100) leaving at apparent Elevation (degrees, -90 to 90) is lowest. For an
// elevation of 0 or more that is the station itself. Below 0 it is the
// grazing height h_G of n(h_G) (R + h_G) = n(h_1) (R + h_1) cos(elevation):
// the highest height below the station where the descending ray turns
// horizontal, found to 1e-12 km. Throws RayMeetsEarthError when the ray
// reaches the ground still descending, PathArgumentError for the elevation,
// for a station height outside 0 to 100 km or the profile, or for a ray that
// would descend below a profile that starts above the ground.
double GrazingHeight(Edition Which, double Elevation, double StationHeight, const AtmosphereProfile& Profile);

// A ray between a space station and an earth station, given by its elevation
// at the space end. Above 100 km the ray runs straight through vacuum, so
// the space station may be anywhere above the earth station (the
// geostationary orbit is 35 786 km up).
struct SpaceEarthGeometry {
    double SpaceElevation = -90.0; // degrees below the space station's horizontal, -90 to below 0
    double EarthHeight = 0.0;      // km, 0 to below 100
    double SpaceHeight = 35786.0;  // km, above the earth station
};

// The apparent elevation (degrees, 0 to 90) at which the ray sent from the
// space station arrives at the earth station's height. Throws
// RayMissesEarthError when the ray turns above that height and never reaches
// it, and PathArgumentError for a space elevation that is not below 0 or
// below -90, an earth height outside 0 to below 100 km or the profile, or a
// space height not above the earth height (or inside the atmosphere but
// above the profile).
double EarthElevationFromSpace(
    Edition Which, const SpaceEarthGeometry& Geometry, const AtmosphereProfile& Profile);

// The reverse: the elevation (degrees, below 0, down to -90) at which the
// ray that leaves the earth station at EarthElevation (degrees, 0 to 90)
// passes the space station. Throws PathArgumentError as above (the elevation
// for one outside 0 to 90), and RayTrappedError where the ray, in a ducting
// profile, turns back before it reaches the space station's height.
double SpaceElevationFromEarth(Edition Which, double EarthElevation, double EarthHeight, double SpaceHeight,
    const AtmosphereProfile& Profile);
