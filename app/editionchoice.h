#pragma once
// The edition of the line tables the estimator window computes with: its
// group-box title, the menu that chooses it, and its remembered setting.

#include <QString>

#include <functional>

#include "model/edition.h"

class QMenu;
class QWidget;

// "Specific Attenuation (dB/km)" for P.676-9, the window's designed title;
// for any other edition the title names it: "Specific Attenuation (dB/km),
// P.676-13".
QString ResultsTitle(Edition Which);

// The edition stored by an earlier run, P.676-9 if none is stored or the
// stored value names no edition.
Edition LoadWindowEdition();
void SaveWindowEdition(Edition Which);

// Where the window's settings live (organisation "Quorvane", application
// "quorvane"): the edition, under this key, as the edition number 9, 10 or
// 13.
inline constexpr const char* kEditionSettingKey = "estimator/edition";

// A menu with one checkable entry per edition, Current checked; choosing an
// entry calls Choose with its edition. The menu belongs to Parent and
// deletes itself once closed.
QMenu* CreateEditionMenu(QWidget* Parent, Edition Current, std::function<void(Edition)> Choose);
