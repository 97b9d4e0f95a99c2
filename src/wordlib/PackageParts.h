#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

namespace ankora::wordlib {

// A picture of the document: its relationship id and its part below word/.
struct PictureRef {
    QString relId;
    QString target;  // e.g. media/image3.png
};

// Style ids of styles.xml that the body refers to.
namespace style {
inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kTestHeading = "TestHeading";
inline constexpr const char* kTestText = "TestText";
inline constexpr const char* kReportInfo = "ReportInfo";
inline constexpr const char* kPicture = "Picture";
inline constexpr const char* kPictureNote = "PictureNote";
inline constexpr const char* kTableText = "TableText";
inline constexpr const char* kTableHeading = "TableHeading";
inline constexpr const char* kTableNormal = "TableNormal";
inline constexpr const char* kTableGrid = "TableGrid";
}  // namespace style

// The small fixed parts of the package around word/document.xml.
QByteArray ContentTypesXml();
QByteArray PackageRelsXml();
QByteArray DocumentRelsXml(const std::vector<PictureRef>& pictures);
QByteArray StylesXml();
QByteArray SettingsXml();
// The footer with the page numbers, "第 x 页 共 y 页".
QByteArray FooterXml();
QByteArray CorePropsXml(const QString& title, const QDateTime& created);
QByteArray AppPropsXml();

}  // namespace ankora::wordlib
