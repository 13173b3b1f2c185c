"""The ITU-R SG3 validation examples of P.676-13 Annex 1, read from Python.
The workbook states the dry-air pressure p; the model takes the total
pressure P = p + e. Its slant-path lengths and bending lose digits of their
own (see the files' README), hence the tolerances of the path checks."""

import csv

import numpy as np
import pytest

import quorvane as qv


def read(directory, name):
    with open(directory / name) as f:
        return [{k: (float(v) if v not in ("", None) and k not in ("atmosphere",) else v) for k, v in row.items()}
                for row in csv.DictReader(f)]


def test_specific_attenuation_1_to_350_ghz(validation_dir):
    rows = read(validation_dir, "specific_attenuation_350_frequencies.csv")
    assert len(rows) == 350
    col = {k: np.array([r[k] for r in rows]) for k in rows[0]}
    r = qv.specific_attenuation(col["f_GHz"], col["p_dry_hPa"] + col["e_hPa"], col["T_K"] - 273.15,
                                col["rho_gm3"], edition=13)
    np.testing.assert_allclose(r.dry + r.oxygen, col["gamma_o_dBkm"], rtol=1e-12)
    np.testing.assert_allclose(r.water, col["gamma_w_dBkm"], rtol=1e-12)
    np.testing.assert_allclose(r.total, col["gamma_dBkm"], rtol=1e-12)


def test_intermediate_gammas(validation_dir):
    for row in read(validation_dir, "p676-13_annex1_intermediate.csv"):
        r = qv.specific_attenuation(row["f_GHz"], row["p_dry_hPa"] + row["e_hPa"], row["T_K"] - 273.15,
                                    row["rho_gm3"], edition=13)
        assert r.dry + r.oxygen == pytest.approx(row["gamma_o_dBkm"], rel=1e-12)
        assert r.water == pytest.approx(row["gamma_w_dBkm"], rel=1e-12)


def test_intermediate_terms(validation_dir):
    # The first line's strength and shape, the Debye width and the N'' sums
    # of both kinds of lines (the workbook's oxygen sum includes the
    # continuum).
    for row in read(validation_dir, "p676-13_annex1_intermediate.csv"):
        r = qv.attenuation_terms(row["f_GHz"], row["p_dry_hPa"] + row["e_hPa"], row["T_K"] - 273.15,
                                 row["rho_gm3"], edition=13)
        assert r.oxygen_strength[0] == pytest.approx(row["S1_oxygen"], rel=1e-12)
        assert r.oxygen_shape[0] == pytest.approx(row["F1_oxygen"], rel=1e-12)
        assert r.water_strength[0] == pytest.approx(row["S1_water"], rel=1e-12)
        assert r.water_shape[0] == pytest.approx(row["F1_water"], rel=1e-12)
        assert r.debye_width == pytest.approx(row["d_debye_GHz"], rel=1e-12)
        assert r.oxygen + r.continuum == pytest.approx(row["Npp_oxygen_incl_continuum"], rel=1e-12)
        assert r.water == pytest.approx(row["Npp_water"], rel=1e-12)
        assert r.vapour_pressure == pytest.approx(row["e_hPa"], rel=1e-12)


def test_earth_space_path_and_its_layers(validation_dir):
    (case,) = read(validation_dir, "p676-13_annex1_slant_2.2.1a.csv")
    air = qv.ReferenceAtmosphere(case["rho0_gm3"])
    r = qv.slant_path(case["f_GHz"], case["phi1_deg"], case["h1_km"], case["h2_km"], atmosphere=air,
                      edition=13, layers=True)
    assert r.total == pytest.approx(case["A_gas_dB"], rel=3e-12)
    assert r.bending == pytest.approx(case["bending_rad"], rel=5e-10)
    layers = read(validation_dir, "p676-13_annex1_slant_2.2.1a_layers.csv")
    assert len(r.layers.index) == len(layers) == case["i_last"]
    col = {k: np.array([row[k] for row in layers]) for k in layers[0]}
    np.testing.assert_allclose(r.layers.thickness, col["delta_km"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.middle, col["h_mid_km"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.pressure, col["P_mid_hPa"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.temperature, col["T_mid_K"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.water_vapour_density, col["rho_mid_gm3"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.refractive_index, col["n_mid"], rtol=1e-14)
    np.testing.assert_allclose(r.layers.length, col["a_km"], rtol=3e-9)
    np.testing.assert_allclose(r.layers.gamma_dry + r.layers.gamma_oxygen, col["gamma_o_dBkm"], rtol=1e-12)
    np.testing.assert_allclose(r.layers.gamma, col["gamma_dBkm"], rtol=1e-12)


def test_paths_inside_the_atmosphere(validation_dir):
    cases = read(validation_dir, "p676-13_annex1_slant_2.2.1b.csv")
    f = np.array([c["f_GHz"] for c in cases])
    r = qv.slant_path(f, np.array([c["phi1_deg"] for c in cases]), np.array([c["h_lower_km"] for c in cases]),
                      np.array([c["h_upper_km"] for c in cases]), atmosphere=qv.ReferenceAtmosphere(7.5), edition=13)
    np.testing.assert_allclose(r.total, [c["A_gas_dB"] for c in cases], rtol=3e-12)
    np.testing.assert_allclose(r.bending, [c["bending_rad"] for c in cases], rtol=5e-10)
    gammas = read(validation_dir, "p676-13_annex1_slant_2.2.1b_ex1_layer_gammas.csv")
    first = qv.slant_path(cases[0]["f_GHz"], cases[0]["phi1_deg"], cases[0]["h_lower_km"], cases[0]["h_upper_km"],
                          edition=13, layers=True)
    assert len(first.layers.gamma) == len(gammas)
    np.testing.assert_allclose(first.layers.gamma, [g["gamma_dBkm"] for g in gammas], rtol=1e-12)
