#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "record/InfoBlockWriter.h"
#include "record/TestFile.h"

namespace ankora {

struct ReportSettings;

// The project fields of the report settings dialog, as texts and selections.
struct ProjectFields {
    // info 0..9: 表头设置, 工程名称, 项目名称, 文件编号, 锚杆位置, 合同标段, 安装日期,
    // 检测日期, 施工单位, 检测单位
    std::array<QString, kInfoTexts> texts{};
    int32_t boltType = -1;   // list selection, -1 none
    int32_t rockGrade = -1;  // list selection, -1 none
    QString designDiameter;  // "%0.0f"
    QString designLength;    // "%0.3f"
    QString testDiameter;    // "%0.0f"
};

// The read-only results of one channel of a file.
struct ResultFields {
    QString totalLength;     // 检测长度
    QString exposedLength;   // 外露长度
    QString anchorLength;    // 锚固长度, L - Lo
    QString qualityGrade;    // 锚固质量 I..IV
    QString compactnessPct;  // 密实度
};

// The title a file without a project block gets.
QString DefaultReportTitle();

// The fields as the dialog shows a file: its block's values, or for a file
// without one the instrument's name, number, date and bolt length, and, when
// withRemembered, the texts remembered from the last single save in place of
// eight of them. The bolt type, rock grade and diameters of a file without a
// block are whatever the record holds (the dialog offers them as starting values).
ProjectFields FillProjectFields(const TestFile& file, const ReportSettings& settings,
                                bool withRemembered);
// The same for a file read into a fresh record, where a file without a block
// has no bolt type, rock grade or diameters: nothing from another file.
ProjectFields FreshProjectFields(const TestFile& file);

ResultFields FillResultFields(const TestFile& file, int channel);

// The block a single save writes.
InfoBlock SingleSaveBlock(const ProjectFields& fields);

// The fields of one bolt that a batch save leaves as the file has them.
struct OwnBoltValues {
    bool fileNumber = false;
    bool position = false;  // 锚杆位置
    bool testDate = false;  // 检测日期
    bool designLength = false;
};
OwnBoltValues OwnValuesOf(const TestFile& file);

// The block a batch save writes into one file: the file's own number, bolt
// position, test date and bolt length where it has them. The shown file (the
// one whose fields the dialog holds) takes the typed position and date.
InfoBlock BatchSaveBlock(const ProjectFields& fields, const TestFile& file, bool shown = false);

// What a batch save will do, told before it starts: how many files get each
// of the dialog's per-bolt values (the others keep their own).
struct BatchPlan {
    int files = 0;  // ticked files that can be read
    int fileNumber = 0;
    int position = 0;
    int testDate = 0;
    int designLength = 0;
    QStringList unreadable;
};
BatchPlan PlanBatch(const QString& folder, const QStringList& names, const QString& shownName);
// The question asked before the batch, naming the fields and the files they go to.
QString BatchQuestion(const BatchPlan& plan);

// A batch save over the ticked files of a folder, in order, reading each into
// record. A file that exists but cannot be read is left alone and named in
// unreadable; the batch stops at the first file that cannot be written.
struct BatchResult {
    bool stopped = false;  // a file could not be written: "无法创建文件"
    QString stoppedAt;
    QString reason;
    QStringList written;
    QStringList unreadable;
};
BatchResult SaveBatch(const QString& folder, const QStringList& names, const ProjectFields& fields,
                      TestFile& record, const QString& shownName = QString());

// "已保存！", followed by the files that could not be read.
QString SavedMessage(const QStringList& unreadable);

}  // namespace ankora
