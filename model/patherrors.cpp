#include "model/patherrors.h"

#include "model/messagenumber.h"

namespace {

std::string Km(double h)
{
    return p676detail::GeneralNumber(h, 6);
}

} // namespace

const char* PathArgumentName(PathArgument Which) noexcept
{
    switch (Which) {
    case PathArgument::Frequency: return "frequency";
    case PathArgument::Distance: return "distance";
    case PathArgument::Elevation: return "elevation";
    case PathArgument::LowerHeight: return "lower height";
    case PathArgument::UpperHeight: return "upper height";
    }
    return "";
}

RayTrappedError::RayTrappedError(int Layer, double Height)
    : std::runtime_error("the ray is trapped at " + Km(Height)
        + " km (a ducting layer turns it back before it reaches the upper height)"),
      FLayer(Layer),
      FHeight(Height)
{}

LayerFaultError::LayerFaultError(FloatingPointFault Fault, int Layer, double Height)
    : std::runtime_error(std::string(FaultMessage(Fault)) + " in the layer at " + Km(Height) + " km"),
      FFault(Fault),
      FLayer(Layer),
      FHeight(Height)
{}
