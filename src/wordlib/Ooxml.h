#pragma once

#include <QLatin1StringView>

// Namespace and relationship-type names of WordprocessingML packages.
namespace ankora::wordlib::ooxml {

inline constexpr QLatin1StringView kW(
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main");
inline constexpr QLatin1StringView kR(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline constexpr QLatin1StringView kWp(
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
inline constexpr QLatin1StringView kA("http://schemas.openxmlformats.org/drawingml/2006/main");
inline constexpr QLatin1StringView kPic("http://schemas.openxmlformats.org/drawingml/2006/picture");

inline constexpr QLatin1StringView kPackageRels(
    "http://schemas.openxmlformats.org/package/2006/relationships");
inline constexpr QLatin1StringView kContentTypes(
    "http://schemas.openxmlformats.org/package/2006/content-types");

inline constexpr QLatin1StringView kRelOfficeDocument(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
inline constexpr QLatin1StringView kRelCoreProps(
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties");
inline constexpr QLatin1StringView kRelAppProps(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties");
inline constexpr QLatin1StringView kRelStyles(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
inline constexpr QLatin1StringView kRelSettings(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings");
inline constexpr QLatin1StringView kRelFooter(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer");
inline constexpr QLatin1StringView kRelImage(
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");

}  // namespace ankora::wordlib::ooxml
