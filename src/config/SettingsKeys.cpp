#include "config/SettingsKeys.h"

namespace oru::quor {

const std::unordered_map<std::string, IntSetting> intSettingByKey{
    {"scr_width", IntSetting::ScreenWidth},
    {"scr_height", IntSetting::ScreenHeight},
    {"rng_mode", IntSetting::RngMode},
    {"rng_seed", IntSetting::RngSeed},
};
const std::unordered_map<IntSetting, std::string> keyByIntSetting{
    {IntSetting::ScreenWidth, "scr_width"},
    {IntSetting::ScreenHeight, "scr_height"},
    {IntSetting::RngMode, "rng_mode"},
    {IntSetting::RngSeed, "rng_seed"},
};
const std::unordered_map<std::string, FloatSetting> floatSettingByKey{
    {"rnd_near", FloatSetting::NearPlane},
    {"rnd_far", FloatSetting::FarPlane},
};
const std::unordered_map<FloatSetting, std::string> keyByFloatSetting{
    {FloatSetting::NearPlane, "rnd_near"},
    {FloatSetting::FarPlane, "rnd_far"},
};
const std::unordered_map<std::string, BoolSetting> boolSettingByKey{
    {"rnd_vsync", BoolSetting::VSync},
    {"rng_printseed", BoolSetting::PrintSeed},
    {"rnd_gammacorrection", BoolSetting::GammaCorrection},
    {"rnd_colorcoderooms", BoolSetting::ColorCodeRooms},
};
const std::unordered_map<BoolSetting, std::string> keyByBoolSetting{
    {BoolSetting::VSync, "rnd_vsync"},
    {BoolSetting::PrintSeed, "rng_printseed"},
    {BoolSetting::GammaCorrection, "rnd_gammacorrection"},
    {BoolSetting::ColorCodeRooms, "rnd_colorcoderooms"},
};

} // namespace oru::quor
