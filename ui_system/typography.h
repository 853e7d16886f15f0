#pragma once

#include "ui_system/tokens.h"

#include <QFont>
#include <QStringList>
#include <QStringView>

#include <array>

namespace zorvek {

// The families every font object names, in order of preference.
QStringList font_fallbacks();

// One typography role: its name, its pixel size in TYPOGRAPHY and its weight.
struct TypographyRole {
  QLatin1String name;
  int TypographyTokens::*pixel_size;
  QFont::Weight weight;
};

// The valid roles; a name that is not here is not a role.
inline constexpr std::array<TypographyRole, 16> TYPOGRAPHY_ROLES{{
    {QLatin1String("display"), &TypographyTokens::display, QFont::DemiBold},
    {QLatin1String("page_title"), &TypographyTokens::page_title, QFont::DemiBold},
    {QLatin1String("section_title"), &TypographyTokens::section_title, QFont::DemiBold},
    {QLatin1String("card_title"), &TypographyTokens::card_title, QFont::DemiBold},
    {QLatin1String("body"), &TypographyTokens::body, QFont::Normal},
    {QLatin1String("body_strong"), &TypographyTokens::body_strong, QFont::Medium},
    {QLatin1String("caption"), &TypographyTokens::caption, QFont::Normal},
    {QLatin1String("helper_text"), &TypographyTokens::helper_text, QFont::Normal},
    {QLatin1String("table_header"), &TypographyTokens::table_header, QFont::Medium},
    {QLatin1String("table_body"), &TypographyTokens::table_body, QFont::Normal},
    {QLatin1String("table_text"), &TypographyTokens::table_text, QFont::Normal},
    {QLatin1String("button"), &TypographyTokens::button, QFont::Medium},
    {QLatin1String("navigation"), &TypographyTokens::navigation, QFont::Medium},
    {QLatin1String("primary_navigation"), &TypographyTokens::primary_navigation, QFont::Medium},
    {QLatin1String("secondary_navigation"), &TypographyTokens::secondary_navigation, QFont::DemiBold},
    {QLatin1String("status"), &TypographyTokens::status, QFont::Medium},
}};

// A fresh font of a role: the fallback families, the role's exact pixel size and weight.
// Throws std::logic_error "Unknown typography role: {role}" for an unknown role.
QFont font_for(QStringView role);

}  // namespace zorvek
