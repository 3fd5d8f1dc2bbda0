/*
 * Holds two constant lookup tables, each built once in a function-local static on its first call
 * and returned by reference: unit symbols by number, the same in every language, and, for each
 * measured quantity, the MeasurementUnit values a channel may use, in the order offered. The
 * second table is filled by a lambda that keys each list by position, the quantity's enum number.
 */
#include "constants/measurement_units.h"

#include "enums/measurement_code.h"

#include <utility>

namespace {

// An enumerator's underlying integer, used as the map key so it matches the plain numbers the
// other tables use; constexpr, so the keys cost nothing at run time.
constexpr int position(MeasurementCode code)
{
    return std::to_underlying(code);
}

} // namespace

const QMap<int, QString> &measurementUnitNames()
{
    // Keys 0 to 52 with no gap. The symbols are plain literals, not passed through any
    // translation, so they read the same in either language.
    static const QMap<int, QString> names = {
        {0, QStringLiteral("N/A")},
        {1, QStringLiteral("%")},
        {2, QStringLiteral("mbar")},
        {3, QStringLiteral("cB")},
        {4, QStringLiteral("Bar")},
        {5, QStringLiteral("°C")},
        {6, QStringLiteral("°F")},
        {7, QStringLiteral("°K")},
        {8, QStringLiteral("W/m2")},
        {9, QStringLiteral("mS/cm")},
        {10, QStringLiteral("μS/cm")},
        {11, QStringLiteral("mm/d")},
        {12, QStringLiteral("h/d")},
        {13, QStringLiteral("pH")},
        {14, QStringLiteral("mm")},
        {15, QStringLiteral("cm")},
        {16, QStringLiteral("m")},
        {17, QStringLiteral("l")},
        {18, QStringLiteral("m³")},
        {19, QStringLiteral("l/s")},
        {20, QStringLiteral("l/m")},
        {21, QStringLiteral("l/h")},
        {22, QStringLiteral("m³/s")},
        {23, QStringLiteral("m³/m")},
        {24, QStringLiteral("m³/h")},
        {25, QStringLiteral("m/s")},
        {26, QStringLiteral("m/h")},
        {27, QStringLiteral("km/h")},
        {28, QStringLiteral("hm³")},
        {29, QStringLiteral("°")},
        {30, QStringLiteral("V")},
        {31, QStringLiteral("boolean")},
        {32, QStringLiteral("S/cm")},
        {33, QStringLiteral("FNU")},
        {34, QStringLiteral("NTU")},
        {35, QStringLiteral("FTU")},
        {36, QStringLiteral("PPT")},
        {37, QStringLiteral("PPM")},
        {38, QStringLiteral("PPB")},
        {39, QStringLiteral("μg/L")},
        {40, QStringLiteral("mg/L")},
        {41, QStringLiteral("g/L")},
        {42, QStringLiteral("hPa")},
        {43, QStringLiteral("mm/h")},
        {44, QStringLiteral("μg/m³")},
        {45, QStringLiteral("lx")},
        {46, QStringLiteral("lm")},
        {47, QStringLiteral("kj")},
        {48, QStringLiteral("PSI")},
        {49, QStringLiteral("feet")},
        {50, QStringLiteral("mV")},
        {51, QStringLiteral("torr")},
        {52, QStringLiteral("RFU")},
    };
    // A reference to the static, valid for the rest of the program; the map is const and never
    // rebuilt, so holders of the reference see no change.
    return names;
}

const QMap<int, QList<MeasurementUnit>> &measurementCodeUnits()
{
    using enum MeasurementCode;
    using enum MeasurementUnit;
    // The initialiser lambda is invoked at once, and C++ runs a static local's initialisation only
    // on the first call, even when several threads call together, so the lists are built once.
    static const QMap<int, QList<MeasurementUnit>> units = [] {
        QList<MeasurementUnit> everyUnit;
        // Casts each number from 0 through MeasurementUnit_RelativeFluorescenceUnit back to the
        // enum, so Unknown offers the units in number order; this needs the enum's values to run
        // from 0 to that last one with no gap, as the symbol table's keys do.
        for (int unit = 0; unit <= static_cast<int>(MeasurementUnit_RelativeFluorescenceUnit); ++unit) {
            everyUnit.append(static_cast<MeasurementUnit>(unit));
        }
        // Dissolved oxygen and the water-quality quantities after it share one choice of units.
        const QList<MeasurementUnit> oxygenAndNutrients = {MeasurementUnit_MicrogramsPerLiter,
            MeasurementUnit_MilligramsPerLiter, MeasurementUnit_GramsPerLiter, MeasurementUnit_PartsPerThousand,
            MeasurementUnit_PartsPerMillion, MeasurementUnit_PartsPerBillion, MeasurementUnit_Percent};
        // Lists keep the order they are offered in, so PR offers MilliMeter, then
        // MilliMeterPerHour, then MilliMeterPerDay. The seven entries from DO to NO3 each take a
        // copy of oxygenAndNutrients, so editing that list changes all seven, while TSS offers
        // several of the same units in its own order, PartsPerThousand first. The values are
        // MeasurementUnit enumerators, not ints, and QMap::value gives an empty list for a key
        // that is missing.
        return QMap<int, QList<MeasurementUnit>> {
            {position(MeasurementCode_Unknown), everyUnit},
            {position(MeasurementCode_AH), {MeasurementUnit_Percent}},
            {position(MeasurementCode_AP),
                {MeasurementUnit_Bar, MeasurementUnit_MilliBar, MeasurementUnit_Hectopascal}},
            {position(MeasurementCode_AT),
                {MeasurementUnit_CelsiusDegrees, MeasurementUnit_FahrenheitDegrees, MeasurementUnit_KelvinDegrees}},
            {position(MeasurementCode_DR), {MeasurementUnit_WattPerMetterSquare, MeasurementUnit_KiloJoule}},
            {position(MeasurementCode_EC),
                {MeasurementUnit_SiemensPerCentimeter, MeasurementUnit_MilliSiemensPerCentimeter,
                    MeasurementUnit_MicroSiemensPerCentimeter}},
            {position(MeasurementCode_ETo), {MeasurementUnit_MilliMeterPerDay}},
            {position(MeasurementCode_EVO), {MeasurementUnit_MilliMeterPerDay}},
            {position(MeasurementCode_GR), {MeasurementUnit_WattPerMetterSquare, MeasurementUnit_KiloJoule}},
            {position(MeasurementCode_LW), {MeasurementUnit_Percent}},
            {position(MeasurementCode_PH), {MeasurementUnit_PotentialOfHydrogen}},
            {position(MeasurementCode_PR),
                {MeasurementUnit_MilliMeter, MeasurementUnit_MilliMeterPerHour, MeasurementUnit_MilliMeterPerDay}},
            {position(MeasurementCode_SD), {MeasurementUnit_HourPerDay}},
            {position(MeasurementCode_SM), {MeasurementUnit_CentiBar}},
            {position(MeasurementCode_SWD),
                {MeasurementUnit_MilliMeter, MeasurementUnit_Centimeter, MeasurementUnit_Meter}},
            {position(MeasurementCode_WAA), {MeasurementUnit_Liter, MeasurementUnit_CubicMeter}},
            {position(MeasurementCode_WAF),
                {MeasurementUnit_LiterPerSecond, MeasurementUnit_LiterPerMinute, MeasurementUnit_LiterPerHour,
                    MeasurementUnit_CubicMeterPerSecond, MeasurementUnit_CubicMeterPerMinute,
                    MeasurementUnit_CubicMeterPerHour}},
            {position(MeasurementCode_WAL),
                {MeasurementUnit_MilliMeter, MeasurementUnit_Centimeter, MeasurementUnit_Meter}},
            {position(MeasurementCode_WAS), {MeasurementUnit_MeterPerSecond}},
            {position(MeasurementCode_WAT),
                {MeasurementUnit_CelsiusDegrees, MeasurementUnit_FahrenheitDegrees, MeasurementUnit_KelvinDegrees}},
            {position(MeasurementCode_WAV), {MeasurementUnit_CubicMeter, MeasurementUnit_HectoMeterCube}},
            {position(MeasurementCode_WID), {MeasurementUnit_Degree}},
            {position(MeasurementCode_WIS),
                {MeasurementUnit_MeterPerSecond, MeasurementUnit_MeterPerHour, MeasurementUnit_KiloMeterPerHour}},
            {position(MeasurementCode_WFP), {MeasurementUnit_Percent}},
            {position(MeasurementCode_SV), {MeasurementUnit_Voltage}},
            {position(MeasurementCode_BV), {MeasurementUnit_Voltage}},
            {position(MeasurementCode_SWC), {MeasurementUnit_Boolean}},
            {position(MeasurementCode_TRBD),
                {MeasurementUnit_FormazinNephelometricUnits, MeasurementUnit_NephelometricTurbidityUnits,
                    MeasurementUnit_FormazinTurbidityUnits}},
            {position(MeasurementCode_TSS),
                {MeasurementUnit_PartsPerThousand, MeasurementUnit_PartsPerMillion, MeasurementUnit_PartsPerBillion,
                    MeasurementUnit_MicrogramsPerLiter, MeasurementUnit_MilligramsPerLiter,
                    MeasurementUnit_GramsPerLiter}},
            {position(MeasurementCode_DUC),
                {MeasurementUnit_MicroGramPerMeterCube, MeasurementUnit_MicrogramsPerLiter,
                    MeasurementUnit_MilligramsPerLiter, MeasurementUnit_GramsPerLiter}},
            {position(MeasurementCode_ILM), {MeasurementUnit_Lumen}},
            {position(MeasurementCode_SR), {MeasurementUnit_WattPerMetterSquare, MeasurementUnit_KiloJoule}},
            {position(MeasurementCode_DO), oxygenAndNutrients},
            {position(MeasurementCode_COD), oxygenAndNutrients},
            {position(MeasurementCode_TOC), oxygenAndNutrients},
            {position(MeasurementCode_PTCO), oxygenAndNutrients},
            {position(MeasurementCode_CHL), oxygenAndNutrients},
            {position(MeasurementCode_NH4), oxygenAndNutrients},
            {position(MeasurementCode_NO3), oxygenAndNutrients},
        };
    }();
    // Like measurementUnitNames, this hands out the one static map; only the first call pays for
    // building it.
    return units;
}
