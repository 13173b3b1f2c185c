#!/usr/bin/python3
"""A spectrum and a slant-path map with quorvane and matplotlib.

    PYTHONPATH=build/test/python /usr/bin/python3 examples/python/spectrum_and_slant_map.py [OUT.png]

Left: the specific attenuation of the estimator's atmosphere (1013 hPa,
15 degrees C, 7.5 g/m3) from 1 to 350 GHz, in its parts, P.676-13. Right:
the attenuation of an Earth-space path through the P.835 reference
atmosphere against frequency and elevation, 200 x 30 paths in one
broadcast call. Writes OUT.png (default: quorvane-python-example.png).
"""

import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402

import quorvane  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "quorvane-python-example.png"
    fig, (left, right) = plt.subplots(1, 2, figsize=(12, 4.6), constrained_layout=True)

    f = np.linspace(1.0, 350.0, 20_000)
    r = quorvane.specific_attenuation(f, 1013.0, 15.0, 7.5, edition=13)
    for values, label in ((r.total, "total"), (r.water, "water vapour"), (r.oxygen, "oxygen lines"),
                          (r.dry, "dry-air continuum")):
        left.semilogy(f, np.where(values > 0, values, np.nan), label=label, lw=1.2)
    left.set(xlabel="Frequency (GHz)", ylabel="Specific attenuation (dB/km)", xlim=(0, 350), ylim=(1e-4, 50),
             title="1013 hPa, 15 °C, 7.5 g/m³, ITU-R P.676-13")
    left.grid(True, which="both", alpha=0.3)
    left.legend(loc="lower right")

    frequency = np.linspace(1.0, 100.0, 200)
    elevation = np.linspace(5.0, 90.0, 30)
    path = quorvane.slant_path(frequency[None, :], elevation[:, None], edition=13)
    mesh = right.pcolormesh(frequency, elevation, path.total, norm=LogNorm(vmin=0.03, vmax=300), shading="auto",
                            cmap="viridis")
    contours = right.contour(frequency, elevation, path.total, levels=[0.3, 1, 3, 10, 30, 100], colors="white",
                             linewidths=0.7)
    right.clabel(contours, fmt="%g dB", fontsize=8)
    right.set(xlabel="Frequency (GHz)", ylabel="Elevation (degrees)",
              title="Earth-space path, P.835 reference atmosphere, 0 to 100 km")
    fig.colorbar(mesh, ax=right, label="Gaseous attenuation (dB)")
    fig.savefig(out, dpi=110)
    print(f"wrote {out}")


if __name__ == "__main__":
    main()
