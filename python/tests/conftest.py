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
        if c and (pathlib.Path(c) / "p676-13_annex1_specific_attenuation.csv").is_file():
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
        arity = {"point": 5, "path": 6, "cont": 4, "slant": 6, "ref": 3, "terms": 5}[kind]
        inputs = [int(fields[0]) if kind in ("point", "path", "slant", "terms") else _number(fields[0])]
        for x in fields[1:arity]:
            inputs.append(x if kind == "slant" and len(inputs) == 1 else _number(x))
        rest = fields[arity:]
        outputs = rest[0] if rest[0].startswith(("fault:", "error:")) else tuple(_number(x) for x in rest)
        cases.setdefault(kind, []).append((tuple(inputs), outputs))
    return cases
