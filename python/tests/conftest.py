"""Shared fixtures: the C++ reference results and the ITU validation files."""

import os
import pathlib

import pytest

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent


def _validation_dir():
    # The copy in the tree, unless QUORVANE_VALIDATION_DIR names another.
    candidates = [os.environ.get("QUORVANE_VALIDATION_DIR"), ROOT / "data" / "validation"]
    for c in candidates:
        if c and (pathlib.Path(c) / "specific_attenuation_350_frequencies.csv").is_file():
            return pathlib.Path(c)
    return None


@pytest.fixture(scope="session")
def validation_dir():
    d = _validation_dir()
    if d is None:
        pytest.skip("the ITU validation files are not found (set QUORVANE_VALIDATION_DIR)")
    return d


def _reference_file():
    given = os.environ.get("QUORVANE_PYTHON_REFERENCE")
    if given:
        return pathlib.Path(given)
    import quorvane

    # Beside the package in the build folder (<build>/python/reference.txt).
    return pathlib.Path(quorvane.__file__).resolve().parent.parent / "reference.txt"


def _number(text):
    return float.fromhex(text)


# Each kind's number of inputs and which of them are integers and names; the
# other inputs and the outputs are hexadecimal floats.
_LAYOUT = {
    "point": (5, {0}, set()),
    "path": (6, {0}, set()),
    "cont": (4, set(), set()),
    "slant": (6, {0}, {1}),
    "ref": (3, set(), set()),
    "terms": (5, {0}, set()),
    "ray": (6, {0}, {1}),
    "space": (6, {0}, {1}),
    "geom": (6, {0, 1}, {2}),
    "bright": (7, {0}, {1}),
    "radio": (3, {0}, set()),
    "seas": (2, set(), {0}),
    "seasfor": (2, {1}, set()),
    "disp": (5, {0}, set()),
    "annex2": (7, {0, 1}, set()),
    "a2stat": (9, {0}, set()),
    "a2cont": (6, set(), set()),
    "a2weib": (3, set(), set()),
    "p2mean": (5, {0, 1}, set()),
    "p2exc": (6, {0, 1}, set()),
    "p2weib": (3, set(), set()),
    "p2a2": (8, {0, 1}, set()),
}


@pytest.fixture(scope="session")
def reference():
    """The cases the C++ program wrote, by kind: lists of (inputs, outputs),
    outputs a tuple of floats or a string "fault:N" / "error:..."."""
    path = _reference_file()
    if not path.is_file():
        pytest.skip(f"no C++ reference results at {path} (built with the tests)")
    cases = {}
    for line in path.read_text().splitlines():
        kind, *fields = line.split()
        if kind == "table":
            cases.setdefault(kind, []).append(tuple(_number(x) for x in fields))
            continue
        arity, integers, names = _LAYOUT[kind]
        inputs = []
        for k, x in enumerate(fields[:arity]):
            inputs.append(int(x) if k in integers else x if k in names else _number(x))
        rest = fields[arity:]
        if rest[0].startswith(("fault:", "error:")):
            outputs = rest[0]
        elif kind == "seasfor":
            outputs = int(rest[0])
        else:
            outputs = tuple(_number(x) for x in rest)
        cases.setdefault(kind, []).append((tuple(inputs), outputs))
    return cases
