#pragma once

#include "components/dialog_handle.h"

#include <functional>

class ColorNotifire;
class QWidget;
struct PhoneCountry;

// The country list of the phone-number field: every country with its flag, its Turkish name and its
// dialling code, and a search field ("countrySearchField") that keeps the countries whose name or
// code contains what was typed. A tap on a country ("countryList") closes the dialog and hands the
// country to onPicked; Escape or a tap beside the dialog only close it. objectName "countryPickerDialog".
DialogHandle showCountryPicker(
    QWidget *context, ColorNotifire &theme, std::function<void(const PhoneCountry &country)> onPicked);
