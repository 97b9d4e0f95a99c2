/* The interface of the report-writing library (libWordLibrary / WordLibrary.dll),
 * shared by the library and the program that loads it at run time.
 *
 * Seven entry points with C linkage, and four more a program may use when the
 * library has them (below). Strings are zero-terminated UTF-16. The library
 * copies whatever it needs during each call; the caller frees its arguments as
 * soon as a call returns.
 *
 * A value a test does not hold travels as NaN (floats) or as a number outside
 * its range (-1 for the percentage and the grades): the document shows "—". */
#ifndef ANKORA_WORDLIB_API_H
#define ANKORA_WORDLIB_API_H

#include <stdint.h>

#ifdef __cplusplus
typedef char16_t WlChar;
#define WORDLIB_EXTERN_C extern "C"
#else
typedef uint16_t WlChar;
#define WORDLIB_EXTERN_C
#endif

#if defined(_WIN32)
#if defined(WORDLIB_BUILD)
#define WORDLIB_API WORDLIB_EXTERN_C __declspec(dllexport)
#else
#define WORDLIB_API WORDLIB_EXTERN_C __declspec(dllimport)
#endif
#else
#define WORDLIB_API WORDLIB_EXTERN_C __attribute__((visibility("default")))
#endif

#define MG_TEST_ANALYSED 0
#define MG_TEST_NOT_ANALYSED 1

/* One test of template one ("模板一"), 27 fields in this order. */
typedef struct MultiTestInfo {
    const WlChar* projectName;      /*  1 工程名称 */
    const WlChar* itemName;         /*  2 项目名称 */
    const WlChar* fileNumber;       /*  3 文件编号 */
    const WlChar* testDate;         /*  4 检测日期 */
    const WlChar* installDate;      /*  5 安装日期 */
    const WlChar* contractSection;  /*  6 合同标段 */
    const WlChar* boltPosition;     /*  7 锚杆位置 */
    const WlChar* constructionUnit; /*  8 施工单位 */
    float designDiameterMm;         /*  9 design Φ, mm */
    float designLength;             /* 10 design L, m */
    float designExposedLength;      /* 11 design LO, m */
    float designAnchorLength;       /* 12 design Lr, m */
    float testDiameterMm;           /* 13 test Φ, mm */
    float totalLength;              /* 14 test L, m */
    float exposedLength;            /* 15 test LO, m */
    float anchorLength;             /* 16 test Lr, m */
    float defectStart[3]; /* 17..19 distance of each defect's start from the head, m (0 or NaN:
                             none) */
    float defectEnd[3]; /* 20..22 distance of each defect's end from the head, m (0 or NaN: none) */
    int32_t fullScore;  /* 23 always 100 */
    int32_t compactnessPct; /* 24 密实度, % */
    int32_t status; /* 25 MG_TEST_ANALYSED, or MG_TEST_NOT_ANALYSED (the row says 未分析) */
    int32_t qualityGrade; /* 26 0..3 = I..IV, other values: none */
    int32_t boltType;     /* 27 0..5 (永久性锚杆 .. 中空锚杆), -1: none */
} MultiTestInfo;

/* One test of template two ("模板二"). */
typedef struct TemplateTwoInfo {
    const WlChar* fileNumber;     /* 文件编号 */
    const WlChar* resultSentence; /* the result sentence */
    const WlChar* verdict;        /* "合格" or "不合格" */
} TemplateTwoInfo;

/* A picture in memory: 32-bit pixels 0xffRRGGBB in native byte order, rows
 * top first, bytesPerLine bytes apart. */
typedef struct WordBitmap {
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
    const uint32_t* pixels;
} WordBitmap;

/* Starts a document of template one with its title. */
WORDLIB_API void OpenWord_MG_Multi(const WlChar* title);
/* Starts a document of template two with its title; documentPath names where it will be saved. */
WORDLIB_API void OpenWord_MG_Template_Two(const WlChar* title, const WlChar* documentPath);
/* Appends one test of template one. */
WORDLIB_API void WirteInfo_MG_Multi(const MultiTestInfo* info);
/* Appends one test of template two with the picture file at imagePath (a BMP file; it may be
 * missing). */
WORDLIB_API void WirteInfo_MG_Template_Two(const TemplateTwoInfo* info, const WlChar* imagePath);
/* Ends the test information; page pictures follow. */
WORDLIB_API void Enter(void);
/* Appends a page picture, full width on a page of its own. */
WORDLIB_API void MG_DrawBMP(const WordBitmap* bitmap);
/* Saves the document under documentPath and closes it. */
WORDLIB_API void ColseWord(const WlChar* documentPath);

/* What a report carries besides its tests, for the lines under the title. */
typedef struct ReportInfo {
    const WlChar* testingUnit;  /* 检测单位 */
    const WlChar* standard;     /* 检测依据 */
    const WlChar* reportNumber; /* 报告编号 */
    const WlChar* issueDate;    /* 签发日期 */
} ReportInfo;

/* What a test of template one carries besides its 27 fields. */
typedef struct MultiTestExtra {
    int32_t compactnessGrade; /* 0..3 = A..D, other values: none */
    int32_t rockGrade;        /* 0..5 = 一级..六级, other values: none */
    const WlChar* verdict; /* 合格, 不合格, 未分析 or 未评定, as the program judged it */
} MultiTestExtra;

/* Optional entry points: a program looks them up and does without them.
 * The lines under the title: testing unit, standard, report number and date. */
WORDLIB_API void MG_WriteReportInfo(const ReportInfo* info);
/* Appends one test of template one with its extra values (密实度等级, 围岩等级, 评定). */
WORDLIB_API void MG_WriteInfoMultiEx(const MultiTestInfo* info, const MultiTestExtra* extra);
/* Appends a paragraph of text (after the tests, before the page pictures). */
WORDLIB_API void MG_WriteNote(const WlChar* text);
/* Appends one test of template two with its picture given in memory. */
WORDLIB_API void MG_WriteInfoTemplateTwoBitmap(const TemplateTwoInfo* info,
                                               const WordBitmap* picture);
/* What the last ColseWord did: MG_SAVED when the complete document is under
 * its name, otherwise why not (an older file of that name is left as it was). */
#define MG_SAVED 0
#define MG_SAVE_NO_DOCUMENT 1  /* nothing was open, or a step before failed */
#define MG_SAVE_READ_ONLY 2    /* the file there is marked read-only */
#define MG_SAVE_CANNOT_WRITE 3 /* the folder or the disk refused the file */
WORDLIB_API int32_t MG_SaveStatus(void);
/* Drops the document in progress and its temporary files; nothing is written. */
WORDLIB_API void MG_Discard(void);

/* The entry points as the program looks them up by name. */
typedef void (*OpenWordMultiFn)(const WlChar*);
typedef void (*OpenWordTemplateTwoFn)(const WlChar*, const WlChar*);
typedef void (*WriteInfoMultiFn)(const MultiTestInfo*);
typedef void (*WriteInfoTemplateTwoFn)(const TemplateTwoInfo*, const WlChar*);
typedef void (*EnterFn)(void);
typedef void (*DrawBmpFn)(const WordBitmap*);
typedef void (*CloseWordFn)(const WlChar*);
typedef void (*WriteNoteFn)(const WlChar*);
typedef void (*WriteReportInfoFn)(const ReportInfo*);
typedef void (*WriteInfoMultiExFn)(const MultiTestInfo*, const MultiTestExtra*);
typedef void (*WriteInfoTemplateTwoBitmapFn)(const TemplateTwoInfo*, const WordBitmap*);
typedef int32_t (*SaveStatusFn)(void);
typedef void (*DiscardFn)(void);

#endif
