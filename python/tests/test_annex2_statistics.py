"""Annex 2's statistical forms, the Part 2 coefficient file and the P.2145
maps: bit for bit the C++ calls that the reference program writes (with the
synthetic map folder and Part 2 file in the tree), broadcast as NumPy does,
and their errors."""

import pickle

import numpy as np
import pytest

import quorvane as qv

from conftest import ROOT
from test_bit_identity import assert_same_bits

MAPS = ROOT / "tests" / "model" / "data" / "p2145-synthetic"
PART2 = ROOT / "python" / "tests" / "data" / "water-vapour-coefficients-synthetic.txt"
QUANTITIES = ["pressure", "temperature", "water_vapour_density", "water_vapour_content"]


@pytest.fixture(scope="module")
def maps():
    return qv.P2145Maps(MAPS)


@pytest.fixture(scope="module")
def part2():
    return qv.Annex2Coefficients(PART2)


def split(cases):
    good = [(i, o) for i, o in cases if not isinstance(o, str)]
    bad = [(i, o) for i, o in cases if isinstance(o, str)]
    assert good and bad
    return good, bad


# ------------------------------------------------------------ bit identity


def test_oxygen_statistical(reference):
    good, bad = split(reference["a2stat"])
    for (edition, *args), expected in good[::7]:
        r = qv.annex2_oxygen_statistical(*args, edition=edition)
        assert isinstance(r, qv.Annex2Attenuation) and type(r.slant) is float
        assert_same_bits(r, expected)
    for edition in (10, 13):
        mine = [(i[1:], o) for i, o in good if i[0] == edition]
        r = qv.annex2_oxygen_statistical(*np.array([i for i, _ in mine]).T, edition=edition)
        assert_same_bits(np.array(r).T, [o for _, o in mine])
    for (edition, *args), _ in bad[::5]:
        with pytest.raises(qv.PathArgumentError) as caught:
            qv.annex2_oxygen_statistical(*args, edition=edition)
        assert caught.value.argument in ("frequency", "elevation")


def test_water_vapour_from_content(reference, part2):
    good, bad = split(reference["a2cont"])
    for (f, el, p, t, rho, v), expected in good[::5]:
        assert_same_bits(qv.annex2_water_vapour_from_content(part2, f, el, v, p, t, rho), expected)
    f, el, p, t, rho, v = np.array([i for i, _ in good]).T
    r = qv.annex2_water_vapour_from_content(part2, f, el, v, p, t, rho)
    assert_same_bits(np.array(r).T, [o for _, o in good])
    for (f, el, p, t, rho, v), _ in bad:
        with pytest.raises(qv.PathArgumentError) as caught:
            qv.annex2_water_vapour_from_content(part2, f, el, v, p, t, rho)
        assert caught.value.argument in ("frequency", "elevation", "content")


def test_weibull_content(reference):
    good, bad = split(reference["a2weib"])
    for (lam, k, p), expected in good:
        v = qv.annex2_weibull_content(lam, k, p)
        assert type(v) is float
        assert_same_bits(v, expected[0])
    lam, k, p = np.array([i for i, _ in good]).T
    assert_same_bits(qv.annex2_weibull_content(lam, k, p), [o[0] for _, o in good])
    for (lam, k, p), _ in bad:
        with pytest.raises(qv.PathArgumentError) as caught:
            qv.annex2_weibull_content(lam, k, p)
        assert caught.value.argument in ("scale", "shape", "probability")


@pytest.mark.parametrize("quantity", range(4))
@pytest.mark.parametrize("month", [0, 1])
def test_map_means_and_levels(reference, maps, quantity, month):
    name = QUANTITIES[quantity]
    means = [(i[2:], o) for i, o in reference["p2mean"] if i[:2] == (quantity, month)]
    levels = [(i[2:], o) for i, o in reference["p2exc"] if i[:2] == (quantity, month)]
    good, bad = split(means)
    for (lat, lon, h), expected in good:
        assert_same_bits(maps.mean(name, lat, lon, h, month=month), expected[0])
    lat, lon, h = np.array([i for i, _ in good]).T
    assert_same_bits(maps.mean(name, lat, lon, h, month=month), [o[0] for _, o in good])
    for (lat, lon, h), _ in bad:
        with pytest.raises(qv.PathArgumentError) as caught:
            maps.mean(name, lat, lon, h, month=month)
        assert caught.value.argument == "latitude"
    good, bad = split(levels)
    p, lat, lon, h = np.array([i for i, _ in good]).T
    assert_same_bits(maps.exceeded(name, p, lat, lon, h, month=month), [o[0] for _, o in good])
    for (p, lat, lon, h), _ in bad:
        with pytest.raises(qv.PathArgumentError) as caught:
            maps.exceeded(name, p, lat, lon, h, month=month)
        assert caught.value.argument in ("latitude", "probability")


def test_map_weibull(reference, maps):
    good, bad = split(reference["p2weib"])
    for (lat, lon, h), expected in good:
        r = maps.weibull(lat, lon, h)
        assert isinstance(r, qv.WeibullParameters) and type(r.scale) is float
        assert_same_bits(r, expected)
    lat, lon, h = np.array([i for i, _ in good]).T
    assert_same_bits(np.array(maps.weibull(lat, lon, h)).T, [o for _, o in good])
    with pytest.raises(qv.PathArgumentError):
        maps.weibull(*bad[0][0])


@pytest.mark.parametrize("kind", [0, 1, 2])
def test_annex2_at_sites(reference, maps, part2, kind):
    cases = [(i[1:], o) for i, o in reference["p2a2"] if i[0] == kind]
    good, bad = split(cases)

    def call(month, p, lat, lon, h, f, el):
        if kind == 0:
            return maps.annex2_oxygen(f, el, p, lat, lon, h, month=month)
        if kind == 1:
            return maps.annex2_water_vapour(part2, f, el, p, lat, lon, h, month=month)
        return maps.annex2_water_vapour_weibull(part2, f, el, p, lat, lon, h)

    for inputs, expected in good[::4]:
        r = call(*inputs)
        assert isinstance(r, qv.Annex2Attenuation) and type(r.slant) is float
        assert_same_bits(r, expected)
    for month in {i[0] for i, _ in good}:
        mine = [(i[1:], o) for i, o in good if i[0] == month]
        r = call(month, *np.array([i for i, _ in mine]).T)
        assert_same_bits(np.array(r).T, [o for _, o in mine])
    for inputs, _ in bad[::3]:
        with pytest.raises(qv.PathArgumentError) as caught:
            call(*inputs)
        # The synthetic monthly maps (each the annual one minus 10) give
        # densities below 0 g/m3 at some levels.
        assert caught.value.argument in ("elevation", "latitude", "probability", "water_vapour_density")


def test_water_vapour_at_sites_needs_the_coefficients(maps):
    with pytest.raises(TypeError, match="Annex2Coefficients"):
        maps.annex2_water_vapour(None, 22.0, 30.0, 1.0, 0.0, 0.0)


# -------------------------------------------------------------- broadcasting


def test_maps_broadcast_latitude_by_longitude(maps):
    lat = np.array([-30.0, 0.0, 45.0])[:, None]
    lon = np.array([-170.0, 10.0, 200.0, 359.0])
    assert maps.mean("pressure", lat, lon).shape == (3, 4)
    levels = maps.exceeded("temperature", np.array([0.1, 1.0, 10.0])[:, None, None], lat, lon, month=1)
    assert levels.shape == (3, 3, 4)
    # Each element is the call at its own site.
    assert levels[1, 2, 3] == maps.exceeded("temperature", 1.0, 45.0, 359.0, month=1)
    w = maps.weibull(lat, lon, 0.25)
    assert w.scale.shape == w.shape.shape == (3, 4)


def test_statistical_forms_broadcast(part2):
    f = np.array([10.0, 60.0, 300.0])[:, None]
    el = np.array([10.0, 45.0])
    o = qv.annex2_oxygen_statistical(f, el, 1013.25, 15.0, 7.5, 1020.0, 5.0, 3.0)
    assert o.slant.shape == o.zenith.shape == (3, 2)
    assert o.slant[2, 1] == qv.annex2_oxygen_statistical(300.0, 45.0, 1013.25, 15.0, 7.5, 1020.0, 5.0, 3.0).slant
    v = qv.annex2_weibull_content(np.array([20.0, 30.0])[:, None], 2.0, np.array([1.0, 10.0, 50.0]))
    assert v.shape == (2, 3)
    w = qv.annex2_water_vapour_from_content(part2, f, el, v[:, None, :1])
    assert w.slant.shape == (2, 3, 2)
    assert w.slant[1, 0, 1] == qv.annex2_water_vapour_from_content(part2, 10.0, 45.0, v[1, 0]).slant


# ------------------------------------------------------------------ errors


def test_coefficient_rows_read_as_written(part2):
    # Hand-copied from the file.
    assert part2.rows[0] == (1.0, 0.0012, 0.00002, -0.000003, 0.0000004)
    assert part2.rows[-1] == (350.0, 0.31, 0.0021, -0.00052, 0.000051)
    assert len(part2.rows) == 4
    again = pickle.loads(pickle.dumps(part2))
    assert again.rows == part2.rows


@pytest.mark.parametrize("text, line", [
    ("1 0.1 0 0 0\n175 0.2 0 0 0\n", 2),          # cut short of 350 GHz: its last row
    ("1 0.1 0 0 0\n350 0.2 zero 0 0\n", 2),       # not numbers
    ("f a b c d\n1 0.1 0 0 0\n1 0.2 0 0 0\n350 0.3 0 0 0\n", 3),  # frequency not increasing
    ("1 0.1 0 0\n350 0.2 0 0 0\n", 1),            # four numbers
])
def test_bad_coefficient_files_name_file_and_line(tmp_path, text, line):
    file = tmp_path / "part2.txt"
    file.write_text(text)
    with pytest.raises(qv.DataFileError) as caught:
        qv.Annex2Coefficients(file)
    e = caught.value
    assert e.file == str(file) and str(file) in str(e)
    assert e.line == line
    if "175" in text:
        assert "cut short" in str(e)
    again = pickle.loads(pickle.dumps(e))
    assert type(again) is qv.DataFileError and (again.file, again.line, str(again)) == (e.file, e.line, str(e))


def test_missing_files(tmp_path, maps):
    with pytest.raises(qv.DataFileError) as caught:
        qv.Annex2Coefficients(tmp_path / "none.txt")
    assert caught.value.line == 0 and isinstance(caught.value, OSError)
    # The synthetic set has January only; the February maps are missing,
    # whatever errors says.
    with pytest.raises(qv.DataFileError) as caught:
        maps.mean("pressure", [0.0, 10.0], 0.0, month=2, errors="nan")
    assert caught.value.file.endswith("P_Month02/P_mean.TXT") and caught.value.line == 0
    with pytest.raises(qv.DataFileError):
        qv.P2145Maps(tmp_path).weibull(0.0, 0.0)


def test_truncated_map_names_its_line(tmp_path):
    folder = tmp_path / "P_Annual"
    folder.mkdir()
    for f in (MAPS / "P_Annual").iterdir():
        (folder / f.name).write_text(f.read_text())
    lines = (folder / "P_mean.TXT").read_text().splitlines()
    (folder / "P_mean.TXT").write_text("\n".join(lines[:3] + [lines[3].rsplit(" ", 2)[0]]) + "\n")
    with pytest.raises(qv.DataFileError) as caught:
        qv.P2145Maps(tmp_path).mean("pressure", 0.0, 0.0)
    assert caught.value.file.endswith("P_mean.TXT") and caught.value.line in (4, 5)


@pytest.mark.parametrize("call, argument", [
    (lambda m: m.mean("pressure", 0.0, -181.0), "longitude"),
    (lambda m: m.mean("pressure", 0.0, 0.0, month=13), "month"),
    (lambda m: m.exceeded("temperature", 0.05, 0.0, 0.0, month=1), "probability"),
    (lambda m: m.exceeded("temperature", 100.0, 0.0, 0.0), "probability"),
])
def test_site_and_level_errors_are_named(maps, call, argument):
    with pytest.raises(qv.PathArgumentError) as caught:
        call(maps)
    assert caught.value.argument == argument


def test_argument_errors_are_named_and_located(part2):
    with pytest.raises(qv.PathArgumentError) as caught:
        qv.annex2_water_vapour_from_content(part2, [10.0, 20.0, 400.0], 30.0, 10.0)
    assert caught.value.argument == "frequency" and caught.value.index == (2,)
    with pytest.raises(qv.PathArgumentError) as caught:
        qv.annex2_weibull_content(20.0, [2.0, 0.0], 10.0)
    assert caught.value.argument == "shape" and caught.value.index == (1,)
    with pytest.raises(ValueError, match="quantity"):
        qv.P2145Maps(MAPS).mean("rain", 0.0, 0.0)
    with pytest.raises(TypeError):
        qv.annex2_water_vapour_from_content(str(PART2), 10.0, 30.0, 10.0)


def test_maps_pickle(maps):
    again = pickle.loads(pickle.dumps(maps))
    assert again.directory == maps.directory
    assert again.mean("temperature", 12.0, 34.0, 0.7) == maps.mean("temperature", 12.0, 34.0, 0.7)
