// The options dialog offscreen: the window, every control of every page as
// laid out (one table), the binding of every option both ways, the enable and
// visibility rules, the pickers and OK.
#include "ui/frmOption.h"

#include "settings/Transfers.h"
#include "text/Sjis.h"
#include "widgets/Q_Degit.h"

#include "FakeClock.h"
#include "FakeCompanion.h"
#include "RecordingDisplayOptions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The captions in this file are UTF-8 literals, so they have to be decoded as such before they are
// compared with a widget's text.
QString t(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}
QString fw(int n) // full-width spaces
{
    return QString(n, QChar(0x3000));
}

// -1 where the layout leaves a coordinate open.
struct Place
{
    // The x is given in each row, and the rest may be left out from the right: {167, 118, 309}
    // leaves the height open, {479} everything but x.
    int x, y = -1, w = -1, h = -1;
};

// One row of the table below. The enabled and visible flags are those expected while the row's
// page is in front, and an invalid state means that the check skips it.
struct Expected
{
    int page; // -1: the window's own controls
    const char* name;
    const char* parent;
    const char* type; // a class the control is or inherits
    QString caption;  // text, caption or title; a list's shown entry
    Place place;
    bool enabled;
    bool visible;
    QVariant state = {}; // checked, a list's position, or a colour button's colour
};

// Marks a control whose text isn't compared through the table: either captionOf can't read its
// class, as with the list and the notes box, or the text depends on the font, as with the cross.
const QString kAnyCaption = QStringLiteral("<any>");

// The dialog right after its load, before the model defaults.
// clang-format off
std::vector<Expected> expectedControls()
{
    // Ticks and buttons carry a bool, lists an int position and colour buttons an unsigned colour,
    // in line with what stateOf reads from each class.
    const QVariant on = true, off = false;
    // Positions are relative to the parent named in the row. The six page frames share one
    // rectangle, as do Frame2_0 and Frame2_1, so visibility alone decides which is seen. Controls
    // in a disabled frame are listed as disabled and those in a hidden frame as hidden, because Qt
    // reports a widget's state together with its ancestors'.
    return {
        {-1, "Option1_0", "frmOption", "QPushButton", t("運賃データと") + fw(1) + t("放送用データ"), {6, 3, 83, 56}, true, true, on},
        {-1, "Option1_1", "frmOption", "QPushButton", t("パネルと整理券番号表示"), {6, 60, 83, 56}, true, true, off},
        {-1, "Option1_2", "frmOption", "QPushButton", t("デジタル部品と情報用数字"), {6, 116, 83, 56}, true, true, off},
        {-1, "Option1_3", "frmOption", "QPushButton", t("停名の設定"), {6, 172, 83, 56}, true, true, off},
        {-1, "Option1_4", "frmOption", "QPushButton", t("サウンド"), {6, 228, 83, 56}, true, true, off},
        {-1, "Option1_5", "frmOption", "QPushButton", fw(2) + t("整理券") + fw(3) + t("プレビュー"), {6, 284, 83, 56}, true, true, off},
        {-1, "Frame1_0", "frmOption", "QGroupBox", t("運賃データと放送用データ"), {97, 5, 533, 333}, true, true},
        {-1, "Frame1_1", "frmOption", "QGroupBox", t("パネルと整理券番号表示"), {97, 5, 533, 333}, true, false},
        {-1, "Frame1_2", "frmOption", "QGroupBox", t("デジタル部品と情報用数字"), {97, 5, 533, 333}, true, false},
        {-1, "Frame1_3", "frmOption", "QGroupBox", t("停名の設定"), {97, 5, 533, 333}, true, false},
        {-1, "Frame1_4", "frmOption", "QGroupBox", t("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"), {97, 5, 533, 333}, true, false},
        {-1, "Frame1_5", "frmOption", "QGroupBox", t("整理券プレビュー"), {97, 5, 533, 333}, true, false},
        {-1, "Command4", "frmOption", "QPushButton", t("OK"), {533, 343, 92, 25}, true, true},

        {0, "Label3_0", "Frame1_0", "QLabel", t("運賃データ(*.hy3)のあるフォルダー："), {18, 33, 190, 20}, true, true},
        {0, "Text2_0", "Frame1_0", "QLineEdit", {}, {31, 53, 443, 21}, true, true},
        {0, "Command3_0", "Frame1_0", "QPushButton", t("..."), {476, 52, 49, 24}, true, true},
        {0, "Command10_0", "Frame1_0", "QPushButton", t("上記運賃データの場所をエクスプローラで開く"), {33, 80, 295, 26}, true, true},
        {0, "Label3_1", "Frame1_0", "QLabel", t("放送用データ(*****Tp.csv)のあるフォルダー："), {19, 125, 251, 20}, true, true},
        {0, "Text2_1", "Frame1_0", "QLineEdit", {}, {32, 142, 443, 21}, true, true},
        {0, "Command3_1", "Frame1_0", "QPushButton", t("..."), {477, 141, 49, 24}, true, true},
        {0, "Command10_1", "Frame1_0", "QPushButton", t("上記放送用データの場所をエクスプローラで開く"), {35, 169, 295, 26}, true, true},

        {1, "Check1", "Frame1_1", "QCheckBox", t("整理券番号自動表示機能を使用"), {19, 21, 189, 14}, true, true, off},
        {1, "Frame3", "Frame1_1", "QGroupBox", {}, {9, 20, 233, 259}, false, true},
        {1, "Label15", "Frame3", "QLabel", t("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"), {7, 20, 217, 38}, false, true},
        {1, "Label4_1", "Frame3", "QLabel", t("整理券番号のバックライトカラー(文字色)"), {10, 66, 210, 17}, false, true},
        {1, "Label4_2", "Frame3", "QLabel", t("OFF："), {17, 84, 32, 17}, false, true},
        {1, "Label4_3", "Frame3", "QLabel", t("ON1："), {83, 85, 32, 17}, false, true},
        {1, "Label4_4", "Frame3", "QLabel", t("ON2："), {154, 85, 32, 17}, false, true},
        {1, "Command5_0", "Frame3", "QPushButton", {}, {11, 97, 64, 18}, false, true, 0x008000u},
        {1, "Command5_1", "Frame3", "QPushButton", {}, {81, 97, 64, 18}, false, true, 0x00C000u},
        {1, "Command5_2", "Frame3", "QPushButton", {}, {150, 97, 64, 18}, false, true, 0xC0FFC0u},
        {1, "Label4_5", "Frame3", "QLabel", t("整理券番号表示設定"), {7, 123, 131, 15}, false, true},
        {1, "Combo2", "Frame3", "QComboBox", t("1,2,3... 24 （既定の表示）"), {9, 142, 218, 20}, false, true, 0},
        {1, "Check2", "Frame3", "QCheckBox", t("数字が1桁の番号は頭に0を付け足す"), {11, 178, 214, 14}, false, true, off},
        {1, "Frame4", "Frame1_1", "QGroupBox", t("本体パネル"), {248, 19, 279, 260}, true, true},
        {1, "Option3_0", "Frame4", "QRadioButton", t("内蔵しているパネルを自動で割り当てる"), {14, 15, 228, 13}, true, true, on},
        {1, "Option3_1", "Frame4", "QRadioButton", t("個別に設定する"), {14, 34, 104, 13}, true, true, off},
        {1, "Frame6_0", "Frame4", "QGroupBox", t("バックライトOFF時の画像："), {10, 56, 261, 59}, false, false},
        {1, "Option3_7", "Frame6_0", "QRadioButton", t("内蔵"), {15, 15, 68, 13}, false, false, on},
        {1, "Option3_6", "Frame6_0", "QRadioButton", t("ユーザーパネル"), {109, 15, 104, 13}, false, false, off},
        {1, "txtSelectPanel_0", "Frame6_0", "QLineEdit", {}, {7, 32, 215, 19}, false, false},
        {1, "Command6_0", "Frame6_0", "QPushButton", t("..."), {227, 31, 28, 20}, false, false},
        {1, "Frame6_1", "Frame4", "QGroupBox", t("ON1の画像："), {10, 121, 261, 63}, false, false},
        {1, "Option3_3", "Frame6_1", "QRadioButton", t("内蔵"), {16, 18, 52, 13}, false, false, on},
        {1, "Option3_2", "Frame6_1", "QRadioButton", t("ユーザーパネル"), {110, 18, 104, 13}, false, false, off},
        {1, "txtSelectPanel_1", "Frame6_1", "QLineEdit", {}, {7, 34, 217, 19}, false, false},
        {1, "Command6_1", "Frame6_1", "QPushButton", t("..."), {228, 33, 28, 20}, false, false},
        {1, "Frame6_2", "Frame4", "QGroupBox", t("ON2の画像："), {10, 192, 262, 60}, false, false},
        {1, "Option3_4", "Frame6_2", "QRadioButton", t("内蔵"), {17, 16, 52, 13}, false, false, on},
        {1, "Option3_5", "Frame6_2", "QRadioButton", t("ユーザーパネル"), {110, 15, 125, 13}, false, false, off},
        {1, "txtSelectPanel_2", "Frame6_2", "QLineEdit", {}, {7, 32, 216, 19}, false, false},
        {1, "Command6_2", "Frame6_2", "QPushButton", t("..."), {227, 32, 28, 20}, false, false},
        {1, "Label12", "Frame1_1", "QLabel", {}, {28, 287, 336, 13}, true, true},
        {1, "Label5_1", "Frame1_1", "QLabel", t("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"), {18, 288, 498, 35}, true, true},

        {2, "Frame5_0", "Frame1_2", "QGroupBox", t("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"), {10, 19, 514, 55}, true, true},
        {2, "Label6_0", "Frame5_0", "QLabel", t("背景色："), {5, 30, 45, 15}, true, true},
        {2, "Command8_0", "Frame5_0", "QPushButton", {}, {47, 26, 65, 19}, true, true, 0x808080u},
        {2, "Label6_1", "Frame5_0", "QLabel", t("未発光時の文字色："), {116, 31, 105, 15}, true, true},
        {2, "Command8_1", "Frame5_0", "QPushButton", {}, {218, 25, 65, 19}, true, true, 0x969696u},
        {2, "Label6_2", "Frame5_0", "QLabel", t("発光時の文字色："), {289, 31, 92, 15}, true, true},
        {2, "Command8_2", "Frame5_0", "QPushButton", {}, {380, 27, 65, 19}, true, true, 0x72D2F8u},
        {2, "Label6_3", "Frame5_0", "QLabel", t("プレビュー"), {452, 11, 57, 15}, true, true},
        {2, "Q_Degit1", "Frame5_0", "Q_Degit", kAnyCaption, {453, 26, 52, 20}, true, true},
        {2, "Frame5_1", "Frame1_2", "QGroupBox", t("情報用数字の設定"), {10, 83, 517, 204}, true, true},
        {2, "Check3_0", "Frame5_1", "QCheckBox", t("停留所の順番（区間・個数）を、") + fw(6) + sp(2) + t("コマ目に表示する。"), {19, 29, 340, 19}, true, true, off},
        {2, "Combo4_0", "Frame5_1", "QComboBox", t("1"), {191, 27, 55, 20}, false, true, 0},
        {2, "Check3_4", "Frame5_1", "QCheckBox", t("0から数える"), {373, 30, 83, 19}, false, true, off},
        {2, "Check3_1", "Frame5_1", "QCheckBox", t("整理券番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 61, 294, 19}, true, true, off},
        {2, "Combo4_1", "Frame5_1", "QComboBox", t("1"), {113, 60, 55, 20}, false, true, 0},
        {2, "Check3_2", "Frame5_1", "QCheckBox", t("系統番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 92, 294, 19}, true, true, off},
        {2, "Combo4_2", "Frame5_1", "QComboBox", t("1"), {102, 92, 55, 20}, false, true, 0},
        {2, "Check3_3", "Frame5_1", "QCheckBox", t("データの") + fw(3) + sp(2) + fw(5) + t("列目の値を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 126, 361, 19}, true, true, off},
        {2, "Combo4_4", "Frame5_1", "QComboBox", t("1"), {94, 125, 55, 20}, false, true, 0},
        {2, "Combo4_3", "Frame5_1", "QComboBox", t("1"), {218, 124, 55, 20}, false, true, 0},
        {2, "Label7", "Frame5_1", "QLabel", t("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報用数字は運賃の表示よりも優先されます。"), {18, 167, 455, 26}, true, true},

        {3, "Label8_0", "Frame1_3", "QLabel", t("背景色："), {23, 27, 48, 16}, true, true},
        {3, "Command9_0", "Frame1_3", "QPushButton", {}, {67, 23, 85, 20}, true, true, 0x808080u},
        {3, "Label8_1", "Frame1_3", "QLabel", t("文字色："), {164, 26, 48, 16}, true, true},
        {3, "Command9_1", "Frame1_3", "QPushButton", {}, {209, 22, 85, 20}, true, true, 0x00FFFFu},
        {3, "Label9", "Frame1_3", "QLabel", t("フォントオプション："), {25, 67, 95, 17}, true, true},
        {3, "Combo3", "Frame1_3", "QComboBox", {}, {127, 64, 251, 20}, true, true, -1},
        {3, "Check4", "Frame1_3", "QCheckBox", t("太字（表示の不具合はサポート対象外）"), {135, 93, 240, 14}, true, true, off},

        {4, "Label1_0", "Frame1_4", "QLabel", t("系統設定時のサウンド："), {15, 21, 121, 18}, true, true},
        {4, "txtSelectSound_0", "Frame1_4", "QLineEdit", {}, {138, 19, 359, 19}, true, true},
        {4, "cmdSelectSound_0", "Frame1_4", "QPushButton", t("..."), {500, 18, 29, 22}, true, true},
        {4, "Label1_1", "Frame1_4", "QLabel", t("リセット時のサウンド："), {17, 48, 121, 18}, true, true},
        {4, "txtSelectSound_1", "Frame1_4", "QLineEdit", {}, {138, 45, 359, 19}, true, true},
        {4, "cmdSelectSound_1", "Frame1_4", "QPushButton", t("..."), {500, 44, 29, 22}, true, true},
        {4, "Option5_1", "Frame1_4", "QPushButton", t("送り・戻し時のサウンド..."), {14, 72, 177, 25}, true, true, on},
        {4, "Option5_0", "Frame1_4", "QPushButton", t("放送前のサウンド..."), {191, 72, 177, 25}, true, true, off},
        {4, "Frame2_1", "Frame1_4", "QGroupBox", t("送り・戻し時のサウンド"), {12, 102, 515, 195}, true, true},
        {4, "Frame8", "Frame2_1", "QGroupBox", t("再生方法"), {11, 15, 492, 44}, true, true},
        {4, "Option6_0", "Frame8", "QRadioButton", t("同期再生(サウンドが完全に再生された後で運賃切り替え)"), {12, 14, 246, 27}, true, true, off},
        {4, "Option6_1", "Frame8", "QRadioButton", t("非同期再生(サウンドを再生しながら運賃切り替え)"), {271, 14, 208, 26}, true, true, on},
        {4, "Option2_0", "Frame2_1", "QRadioButton", t("常に右記のサウンドを鳴らす"), {11, 68, 168, 14}, true, true, on},
        {4, "txtSelectSound_7", "Frame2_1", "QLineEdit", {}, {175, 63, 305, 19}, true, true},
        {4, "cmdSelectSound_7", "Frame2_1", "QPushButton", t("..."), {482, 62, 29, 22}, true, true},
        {4, "Option2_1", "Frame2_1", "QRadioButton", t("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"), {11, 85, 489, 30}, true, true, off},
        {4, "Label1_2", "Frame2_1", "QLabel", t("運賃データの") + sp(24) + fw(9) + t("列目") + sp(21) + t("のデータが、"), {11, 120, 88, 65}, true, true},
        {4, "Combo1", "Frame2_1", "QComboBox", t("1"), {16, 141, 56, 20}, true, true, 0},
        {4, "Label1_3", "Frame2_1", "QLabel", t("「1」の場合"), {107, 121}, true, true},
        {4, "txtSelectSound_8", "Frame2_1", "QLineEdit", {}, {167, 118, 309}, true, true},
        {4, "cmdSelectSound_8", "Frame2_1", "QPushButton", t("..."), {479}, true, true},
        {4, "Label1_4", "Frame2_1", "QLabel", t("「2」の場合"), {107, 146}, true, true},
        {4, "txtSelectSound_9", "Frame2_1", "QLineEdit", {}, {167, 143, 309}, true, true},
        {4, "cmdSelectSound_9", "Frame2_1", "QPushButton", t("..."), {479}, true, true},
        {4, "Label1_5", "Frame2_1", "QLabel", t("「3」の場合"), {107, 170}, true, true},
        {4, "txtSelectSound_10", "Frame2_1", "QLineEdit", {}, {167, 168, 309}, true, true},
        {4, "cmdSelectSound_10", "Frame2_1", "QPushButton", t("..."), {479}, true, true},
        {4, "Frame2_0", "Frame1_4", "QGroupBox", t("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"), {12, 102, 515, 195}, true, false},
        {4, "Frame9", "Frame2_0", "QGroupBox", t("再生方法"), {17, 16, 486, 48}, true, false},
        {4, "Option7_0", "Frame9", "QRadioButton", t("同期再生(サウンドが完全に再生された後で放送開始)"), {13, 15, 240, 27}, true, false, on},
        {4, "Option7_1", "Frame9", "QRadioButton", t("非同期再生(サウンドを再生しながら放送開始)"), {267, 15, 209, 28}, true, false, off},
        {4, "Option2_2", "Frame2_0", "QRadioButton", t("常に右記のサウンドを鳴らす"), {8, 73, 168, 14}, true, false, on},
        {4, "txtSelectSound_3", "Frame2_0", "QLineEdit", {}, {172, 68, 305, 19}, true, false},
        {4, "cmdSelectSound_3", "Frame2_0", "QPushButton", t("..."), {479, 67, 29, 22}, true, false},
        {4, "Option2_3", "Frame2_0", "QRadioButton", t("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは鳴りません）"), {8, 93, 494, 25}, true, false, off},
        {4, "Label1_9", "Frame2_0", "QLabel", t("「1」の場合"), {7, 127}, true, false},
        {4, "txtSelectSound_4", "Frame2_0", "QLineEdit", {}, {67, 123, 409}, true, false},
        {4, "cmdSelectSound_4", "Frame2_0", "QPushButton", t("..."), {479}, true, false},
        {4, "Label1_10", "Frame2_0", "QLabel", t("「2」の場合"), {7, 149}, true, false},
        {4, "txtSelectSound_5", "Frame2_0", "QLineEdit", {}, {67, 145, 409}, true, false},
        {4, "cmdSelectSound_5", "Frame2_0", "QPushButton", t("..."), {479}, true, false},
        {4, "Label1_11", "Frame2_0", "QLabel", t("「3」の場合"), {7, 171}, true, false},
        {4, "txtSelectSound_6", "Frame2_0", "QLineEdit", {}, {67, 168, 409}, true, false},
        {4, "cmdSelectSound_6", "Frame2_0", "QPushButton", t("..."), {479}, true, false},
        {4, "Label1_7", "Frame1_4", "QLabel", t("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください。"), {17, 300, 416, 30}, true, true},

        {5, "chkUseSeiriPrev", "Frame1_5", "QCheckBox", t("整理券プレビュー機能を使用する"), {22, 15, 214, 19}, true, true, off},
        {5, "Frame10", "Frame1_5", "QGroupBox", t("整理券プラグイン設定"), {10, 36, 516, 176}, false, false},
        {5, "Label2", "Frame10", "QLabel", t("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："), {14, 18, 423, 14}, false, false},
        {5, "txtSeiriPlgDir", "Frame10", "QLineEdit", {}, {15, 31, 415, 20}, false, false},
        {5, "Command1", "Frame10", "QPushButton", t("..."), {431, 31, 35, 20}, false, false},
        {5, "Command11", "Frame10", "QPushButton", kAnyCaption, {469, 31, 35, 20}, false, false},
        {5, "Label11", "Frame10", "QLabel", t("上記プラグインのプロパティ："), {13, 54, 182, 14}, false, false},
        {5, "List1", "Frame10", "QListWidget", kAnyCaption, {6, 68, 301, 100}, false, false},
        {5, "Label13", "Frame10", "QLabel", t("上記プラグインの特記事項："), {311, 54, 188, 14}, false, false},
        {5, "txtPlginComment", "Frame10", "QPlainTextEdit", kAnyCaption, {311, 67, 197, 101}, false, false},
        {5, "Frame7", "Frame1_5", "QGroupBox", t("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), {10, 219, 516, 109}, false, false},
        {5, "Option4_0", "Frame7", "QRadioButton", t("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), {16, 16, 390, 16}, false, false, on},
        {5, "Option4_1", "Frame7", "QRadioButton", t("システムの日付を使用（系統設定した時点の日付を保持）"), {16, 37, 377, 16}, false, false, off},
        {5, "Label14", "Frame7", "QLabel", t("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません。"), {36, 54, 463, 25}, false, false},
        {5, "Option4_2", "Frame7", "QRadioButton", t("右記の日付に固定"), {16, 85, 133, 16}, false, false, off},
        {5, "Label10", "Frame7", "QLabel", t("2026/12/20"), {149, 84, 89, 19}, false, false},
        {5, "Command7", "Frame7", "QPushButton", t("日付選択..."), {242, 83, 78, 21}, false, false},
    };
}
// clang-format on

QString captionOf(QWidget* w)
{
    // The casts cover the classes whose text the table compares. Push buttons, radio buttons and
    // tick boxes share the first one, and a combo box gives its shown entry, which is empty when
    // nothing is selected. Another class yields an empty string.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    return {};
}

QVariant stateOf(QWidget* w)
{
    // The colour has to be asked for first: a colour button is a QAbstractButton as well, and the
    // next cast would report its checked state instead. A widget without this property returns an
    // invalid QVariant and falls through.
    const QVariant colour = w->property("BackColor");
    if (colour.isValid())
        return colour;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex();
    return {};
}

// Records which URLs the dialog asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Has to be a slot taking a QUrl, because QDesktopServices finds its handler by object and
    // method name at run time. That lookup is also why the class needs Q_OBJECT and the moc
    // include at the end of the file.
    void open(const QUrl& url) { opened.append(url); }
};

// The dialog and what it is made with, as the program makes it: its controls
// not made yet.
struct UnbuiltDialog
{
    // The dialog is declared last, after what it is constructed with. Members are made in this
    // order and destroyed in reverse, so the store, the companion and the doubles outlive it. The
    // colour table is shared too: a pick changes customColors itself.
    FakeClock clock;
    OptionModel options{clock};
    FakeCompanion companion;
    CustomColorTable customColors{};
    RecordingDisplayOptions displays;
    frmOption dialog{{options, companion, customColors, displays, displays}};
};

// UnbuiltDialog is a base, so the tests reach the dialog and its store as plain names, and these
// are destroyed only after the fixture's own members.
class frmOptionTest : public ::testing::Test, protected UnbuiltDialog
{
protected:
    // The lookup goes by object name and by class, so a control of another class counts as not
    // found. A miss is recorded as a failure but doesn't stop the test; null is returned and the
    // caller decides whether to assert on it.
    template <class T = QWidget> T* get(const QString& name)
    {
        T* w = dialog.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    template <class T = QWidget> T* get(const char* name) { return get<T>(QLatin1String(name)); }

    void click(const char* name)
    {
        QAbstractButton* b = get<QAbstractButton>(name);
        // QAbstractButton::click() does nothing on a disabled button, so without this check a test
        // would fail later, at an effect that never came. The assertion returns from this helper
        // only, not from the test that called it.
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    void openPage(int page)
    {
        // Showing comes first because isVisible() is false for each control as long as the window
        // itself is hidden. Calling it on a dialog already shown does no harm, so tests may open
        // pages one after another.
        dialog.show();
        click(QStringLiteral("Option1_%1").arg(page).toLatin1().constData());
    }
    // isVisible() takes the ancestors into account, so a control on a page behind another counts
    // as not shown even if it was never hidden itself.
    bool shown(const char* name) { return get(name)->isVisible(); }
    // Likewise false when a frame around the control is disabled, which is how tests see a frame's
    // state through the controls inside it.
    bool enabled(const char* name) { return get(name)->isEnabled(); }

    frmOptionTest()
    {
        // Tests look controls up without showing the window, so the controls have to be made here.
        // The case before that is tested apart from this fixture, with UnbuiltDialog on its own.
        dialog.ensureControls(); // as its first showing does
        // The faces the program maps its dialog faces to, as at start-up.
        QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
        // Connected after the controls are made, so notifications sent while making them aren't
        // recorded. The listener is the connection's context: it is destroyed with the fixture,
        // before the store in the base, and the connection ends with it.
        QObject::connect(&options, &OptionModel::changed, &listener,
                         [this](Opt id) { changes.push_back(id); });
    }

    QObject listener;
    std::vector<Opt> changes; // every notification of the store, in order
};

TEST_F(frmOptionTest, WindowIsAFixedGreyDialogWithoutCloseBox)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(dialog.size(), QSize(638, 374));
    // Equal minimum and maximum sizes are what keeps the user from resizing the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    // CustomizeWindowHint turns off the default set of title bar hints, so the title has to be
    // asked for by name and the system menu and the buttons stay away.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_FALSE(flags.testFlag(hint)) << int(hint);
    EXPECT_TRUE(dialog.autoFillBackground());
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
}

// First and last columns of img holding ink darker than the dialog's grey.
std::pair<int, int> inkColumns(const QImage& img)
{
    // The start values cross over, so an image without ink returns {width, -1} and a caller can
    // tell by last being negative. The threshold 0xB0 lies a little below the grey 0xC0, which
    // keeps the background out while pale edge pixels of the strokes still count.
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 0xB0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The ink width of text drawn at its natural width in font.
int naturalInk(const QString& text, const QFont& font)
{
    // The canvas has the dialog's grey, so inkColumns can measure it with the same threshold as
    // the label. The text starts at x 10, which leaves room for a stroke reaching left of its
    // origin.
    QImage img(400, 40, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 28, text);
    p.end();
    const auto [first, last] = inkColumns(img);
    // Both columns are inclusive: ink in columns 10 to 19 is 10 pixels wide.
    return last - first + 1;
}

// The colour buttons lie over the last pixels of their labels' boxes; the
// labels' colons stay clear of them, and the captions keep their width.
TEST_F(frmOptionTest, CaptionsStayClearOfTheColourButtonsOverTheirBoxes)
{
    dialog.show();
    for (const auto& [label, button] : {std::pair{"Label6_0", "Command8_0"},
                                        std::pair{"Label6_1", "Command8_1"},
                                        std::pair{"Label8_0", "Command9_0"},
                                        std::pair{"Label8_1", "Command9_1"}}) {
        SCOPED_TRACE(label);
        auto* l = get<QLabel>(label);
        QWidget* b = get(button);
        // Guards the test's own premise. Label6_0 begins at 5 and is 45 wide, so its right edge is
        // 49, while its button begins at 47. If the layout changed so that they no longer
        // overlapped, the checks below would prove nothing.
        ASSERT_LT(b->x(), l->geometry().right()) << "the layout overlaps them";
        // The label is grabbed alone, without the button lying over it, so ink hidden beneath the
        // button is found as well. The columns are relative to the label, hence the l->x() added
        // below: for Label6_0 the last ink may be at column 38, which leaves 44 to 46 free before
        // the button at 47.
        const auto [first, last] = inkColumns(l->grab().toImage());
        ASSERT_GE(last, 0);
        // Three columns of the dialog's grey at least between them, as
        // between other captions and their controls.
        EXPECT_LE(l->x() + last, b->x() - 4) << "ink touches the button";
        // Set closer, not condensed: at most a pixel a character narrower.
        EXPECT_GE(last - first + 1, naturalInk(l->text(), l->font()) - int(l->text().size()));
    }
}

// A centred caption is centred on its characters: the blanks that lead the
// sixth page button's first line do not push "整理券" to the right.
TEST_F(frmOptionTest, PageButtonCaptionsAreCentredOnTheirCharacters)
{
    dialog.show();
    QWidget* button = get("Option1_5");
    const QImage img = button->grab().toImage();
    // The button's own face colour is sampled near the top edge, above the text, and serves as the
    // reference for what counts as ink. A fixed colour would tie the test to one style or palette.
    const QColor face = img.pixelColor(img.width() / 2, 5);
    // The first line's rows: from the top of the ink down to the first empty row.
    int top = -1, bottom = -1;
    // The outer four pixels are skipped so that the button's border isn't taken for text. The loop
    // stops at the first empty row after ink, so bottom is exclusive and the second line of the
    // caption stays out. If no such row is found, bottom stays -1 and the assertion fails.
    for (int y = 4; y < img.height() - 4 && bottom < 0; ++y) {
        bool ink = false;
        // Ink has to be darker than the face by more than 0x60, so light shading doesn't count.
        for (int x = 4; x < img.width() - 4; ++x)
            ink = ink || qGray(img.pixel(x, y)) < qGray(face.rgb()) - 0x60;
        if (ink && top < 0)
            top = y;
        else if (!ink && top >= 0)
            bottom = y;
    }
    ASSERT_GT(bottom, top);
    // Measures the columns of the first line alone, since the second line is a different text and
    // would widen the span.
    int first = img.width(), last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 4; x < img.width() - 4; ++x)
            if (qGray(img.pixel(x, y)) < qGray(face.rgb()) - 0x60) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    // The last column is inclusive, so 1 is added before halving: ink from 20 to 62 has its centre
    // at 41.5, the middle of a button 83 wide. Two pixels of tolerance allow for uneven space
    // around the characters.
    const double centre = (first + last + 1) / 2.0;
    EXPECT_NEAR(centre, img.width() / 2.0, 2.0) << "ink " << first << ".." << last;
}

// Each frame is read by its own caption; the captionless Frame3 by the tick
// box on its edge.
TEST_F(frmOptionTest, FramesAreNamedByTheirOwnCaptions)
{
    // findChildren searches recursively, so frames nested within the pages are covered as well.
    for (QGroupBox* frame : dialog.findChildren<QGroupBox*>()) {
        SCOPED_TRACE(frame->objectName().toStdString());
        const QString own = frame->objectName() == QStringLiteral("Frame3")
                                ? get<QAbstractButton>("Check1")->text()
                                : frame->title();
        // The interface is what a screen reader would ask, so the name is checked as it leaves Qt,
        // not as a property of the widget.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(frame);
        ASSERT_NE(a, nullptr);
        // The expected caption is simplified, so runs of white space count as one blank in the
        // name.
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), own.simplified().toStdString());
    }
}

TEST_F(frmOptionTest, EachPageShowsEveryControlAsLaidOut)
{
    dialog.show();
    const std::vector<Expected> table = expectedControls();
    // The check is a lambda so that a failed ASSERT leaves only this control's check; the loops
    // around it go on with the next row. The trace puts the control's name beside each failure.
    const auto check = [&](const Expected& e) {
        SCOPED_TRACE(e.name);
        QWidget* w = get(e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->inherits(e.type)) << w->metaObject()->className();
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(e.parent));
        if (e.caption != kAnyCaption) {
            EXPECT_EQ(captionOf(w), e.caption);
        }
        // Coordinates the layout leaves open are not compared.
        const QRect g = w->geometry();
        // Where the table leaves a coordinate open, the actual one is replaced by the same -1, so
        // the comparison below holds without a special case. For {479} just the x is really
        // compared.
        const Place actual{g.x(), e.place.y < 0 ? -1 : g.y(), e.place.w < 0 ? -1 : g.width(),
                           e.place.h < 0 ? -1 : g.height()};
        EXPECT_EQ(actual.x, e.place.x);
        EXPECT_EQ(actual.y, e.place.y);
        EXPECT_EQ(actual.w, e.place.w);
        EXPECT_EQ(actual.h, e.place.h);
        EXPECT_EQ(w->isEnabled(), e.enabled);
        EXPECT_EQ(w->isVisible(), e.visible);
        // Only rows that give a state are compared; for a frame or a label stateOf has nothing to
        // return.
        if (e.state.isValid()) {
            EXPECT_EQ(stateOf(w), e.state);
        }
    };

    // Page 0 is in front when the dialog opens.
    for (const Expected& e : table)
        if (e.page <= 0)
            check(e);
    // Starts at 1 because page 0 was checked above, before anything was clicked. Each turn also
    // goes through the six frames and page buttons, so a page left visible behind the new one, or
    // a second pressed button, is noticed.
    for (int page = 1; page < frmOption::kPageCount; ++page) {
        SCOPED_TRACE(page);
        openPage(page);
        for (int other = 0; other < frmOption::kPageCount; ++other) {
            const QString frame = QStringLiteral("Frame1_%1").arg(other);
            EXPECT_EQ(get(frame)->isVisible(), other == page) << other;
            EXPECT_EQ(get<QPushButton>(QStringLiteral("Option1_%1").arg(other))->isChecked(),
                      other == page)
                << other;
        }
        // Has to run while this page is in front, since the visible column of the table assumes
        // it.
        for (const Expected& e : table)
            if (e.page == page)
                check(e);
    }

    // The cross, and the preview cell's fixed look.
    auto* cross = get<QPushButton>("Command11");
    // In the Marlett font the letter r is drawn as a cross. With another font it would read as a
    // plain r, so the multiplication sign is expected instead; that is why the table doesn't fix
    // this caption.
    EXPECT_EQ(cross->text(), cross->font().family() == QLatin1String("Marlett")
                                 ? QStringLiteral("r")
                                 : QStringLiteral("×"));
    Q_Degit* cell = get<Q_Degit>("Q_Degit1");
    EXPECT_EQ(cell, dialog.Q_Degit1());
    EXPECT_EQ(cell->DegitSize(), 0);
    EXPECT_EQ(cell->Value().toString(), QStringLiteral("123"));
    // The event goes straight to the cell, though its page isn't in front at this point. An empty
    // dlg100Calls shows that the companion was not asked to open anything.
    QTest::mouseDClick(cell, Qt::LeftButton);
    EXPECT_TRUE(companion.dlg100Calls.empty()) << "the preview cell has no double-click action";
    auto* notes = get<QPlainTextEdit>("txtPlginComment");
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_EQ(notes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(notes->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(get("Label12")->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_TRUE(get("Label12")->autoFillBackground());
    EXPECT_TRUE(get<QLabel>("Label10")->alignment() & Qt::AlignRight);
    EXPECT_NE(get<QLabel>("Label10")->frameShape(), QFrame::NoFrame);
    // The tick box standing in for Frame3's caption covers the frame's edge in the dialog's grey.
    auto* check1 = get("Check1");
    EXPECT_TRUE(check1->autoFillBackground());
    EXPECT_EQ(check1->palette().color(check1->backgroundRole()), QColor(0xC0, 0xC0, 0xC0));
}

// A frame's top edge runs through the middle of its caption, so that the
// controls placed just under the caption (from 11 pixels down) stay clear of it.
TEST_F(frmOptionTest, FrameEdgesRunAboveTheControlsInside)
{
    const QColor grey(0xC0, 0xC0, 0xC0);
    const QList<QGroupBox*> frames = dialog.findChildren<QGroupBox*>();
    // Six page frames and thirteen inside them, the same count as the group boxes in
    // expectedControls(). A frame added to the dialog has to be added to both.
    ASSERT_EQ(frames.size(), 19);
    for (QGroupBox* frame : frames) {
        SCOPED_TRACE(frame->objectName().toStdString());
        QImage image(frame->size(), QImage::Format_RGB32);
        image.fill(grey);
        // The flags leave out DrawChildren, so the image holds the frame's own drawing, its line
        // and caption, on the grey filled in before. With the children drawn, a wide control could
        // pass for the edge.
        frame->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // The edge: the first row that is mostly not the dialog's grey.
        int edge = -1;
        // A row counts as the edge when more than half of its pixels differ from the grey: at
        // least 267 of 533 in a page frame. The scattered strokes of a caption above the line are
        // meant to stay below that.
        for (int y = 0; y < image.height() && edge < 0; ++y) {
            int other = 0;
            for (int x = 0; x < image.width(); ++x)
                other += image.pixelColor(x, y) != grey;
            if (other > image.width() / 2)
                edge = y;
        }
        ASSERT_GE(edge, 0) << "no edge drawn";
        // Direct children only, because y() is relative to the parent: the controls in a nested
        // frame are measured against that frame's edge when its own turn comes.
        for (QWidget* inside : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_GT(inside->y(), edge) << inside->objectName().toStdString();
        // Some part of the caption has to lie above the line. Frame3 has no title and is skipped
        // here, as its tick box is a separate control laid over the edge.
        if (!frame->title().isEmpty()) {
            bool ink = false;
            for (int y = 0; y < edge && !ink; ++y)
                for (int x = 0; x < image.width() && !ink; ++x)
                    ink = image.pixelColor(x, y) != grey;
            EXPECT_TRUE(ink) << "the caption is not drawn above the edge";
        }
    }
}

TEST_F(frmOptionTest, ListsHoldTheirEntries)
{
    auto* style = get<QComboBox>("Combo2");
    // The order matters as much as the text: the store keeps the position, not the entry, so
    // moving a line would give saved settings another meaning. Position 0 is the default style.
    const QStringList styles = {
        t("1,2,3... 24 （既定の表示）"), t("0,1,2... 23"),           t("「なし」、1,2... 23"),
        t("「なし」、2,3... 24"),        t("「無券」、1,2... 23"),   t("「無券」、2,3... 24"),
        t("「券なし」、1,2... 23"),      t("「券なし」、2,3... 24"), t("「券無し」、1,2... 23"),
        t("「券無し」、2,3... 24"),      t("(無地)、1,2... 23"),     t("(無地)、2,3... 24"),
    };
    // Stops the test on a different count, so the loop below can't index past the end of styles.
    ASSERT_EQ(style->count(), styles.size());
    for (int i = 0; i < style->count(); ++i)
        EXPECT_EQ(style->itemText(i), styles[i]) << i;

    // Position i shows the number i + 1, so a stored position 0 stands for cell or column 1 and
    // the last of 24 entries is position 23.
    const auto numbers = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l << QString::number(i);
        return l;
    };
    const auto entries = [](QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    // Two ranges are in use: lists that choose a cell offer 24, those that choose a column of the
    // fare data offer 150. Combo4_3 and Combo4_4 serve the same line but belong to different
    // groups.
    for (const char* cells : {"Combo4_0", "Combo4_1", "Combo4_2", "Combo4_3"})
        EXPECT_EQ(entries(get<QComboBox>(cells)), numbers(24)) << cells;
    for (const char* columns : {"Combo1", "Combo4_4"})
        EXPECT_EQ(entries(get<QComboBox>(columns)), numbers(150)) << columns;
    EXPECT_EQ(
        entries(get<QComboBox>("Combo3")),
        QStringList({t("ゴシック体"), t("明朝体"), t("漢字はゴシック、それ以外は明朝"),
                     t("漢字は明朝、それ以外はゴシック"), t("英数字はゴシック、それ以外は明朝")}));
}

// Every option's control shows a change of the store, and a user's edit of
// the control reaches the store with one notification.
TEST_F(frmOptionTest, EveryOptionIsBoundBothWays)
{
    // Every control enabled, as a user reaches them.
    options.setTick(Opt::SeiriAutoDisp, 1);
    // The lists beside these ticks are disabled while their line is off, and a click on a disabled
    // control has no effect. Ticks are stored as 0 and 1, choices as 0 and -1, hence the different
    // values here.
    for (Opt line : {Opt::InfoStopOn, Opt::InfoSeiriOn, Opt::InfoRouteOn, Opt::InfoColumnOn})
        options.setTick(line, 1);
    options.setChoice(Opt::PanelMode1, -1);
    options.setTick(Opt::UseSeiriPrev, 1);

    // The table of options drives the test: each entry names its control and its kind, so an
    // option added there is covered here without further code.
    for (const OptionTraits& o : kOptionTraits) {
        const QString control = QString::fromLatin1(o.control.data(), o.control.size());
        SCOPED_TRACE(control.toStdString());
        QWidget* w = get(control);
        ASSERT_NE(w, nullptr);
        // The option's number goes into the texts and colours written, so each option gets its own
        // value and a control bound to the wrong one shows a wrong number.
        const int n = static_cast<int>(o.id);

        // Store -> control.
        switch (o.kind) {
        // Each branch writes a value unlike the present one where it can, since setting the same
        // value again wouldn't prove that the control follows.
        case OptionKind::Text: {
            const QString value = QStringLiteral("値%1").arg(n);
            options.setText(o.id, value);
            EXPECT_EQ(captionOf(w), value);
            break;
        }
        case OptionKind::Tick:
            options.setTick(o.id, options.tick(o.id) ? 0 : 1);
            EXPECT_EQ(qobject_cast<QCheckBox*>(w)->isChecked(), options.tick(o.id) == 1);
            break;
        case OptionKind::Choice:
            // Flips the choice with the stored values of a choice, 0 and -1. A button that starts
            // selected is cleared here and one that isn't becomes selected, so the second half of
            // the loop meets both states.
            options.setChoice(o.id, options.isSelected(o.id) ? 0 : -1);
            EXPECT_EQ(qobject_cast<QRadioButton*>(w)->isChecked(), options.isSelected(o.id));
            break;
        case OptionKind::ListPosition:
            // The last position is the most telling one: a list with fewer entries than the store
            // allows couldn't show it. For the 150 columns it is 149.
            options.setListPos(o.id, static_cast<int16_t>(OptionModel::listSize(o.id) - 1));
            EXPECT_EQ(qobject_cast<QComboBox*>(w)->currentIndex(), options.listPos(o.id));
            break;
        case OptionKind::Colour:
            options.setColour(o.id, 0x102030u + n);
            EXPECT_EQ(stateOf(w), QVariant(0x102030u + n));
            break;
        }

        // Control -> store, as the user edits it.
        changes.clear();
        // The edits go through the widget, and changes was emptied just before, so what it holds
        // afterwards comes from this edit alone and not from the store's half above.
        switch (o.kind) {
        case OptionKind::Text:
            if (auto* box = qobject_cast<QLineEdit*>(w)) {
                box->setFocus();
                // End puts the cursor behind the text, so the x is appended whatever the cursor
                // position was. A single character is typed because the checks below expect a
                // single notification.
                QTest::keyClick(box, Qt::Key_End);
                QTest::keyClicks(box, QStringLiteral("x"));
                EXPECT_EQ(options.text(o.id), QStringLiteral("値%1x").arg(n));
            } else {
                // Skips the checks after the switch as well, for without an edit there is no
                // notification to find.
                continue; // the fixed date's label is set only through the store
            }
            break;
        case OptionKind::Tick: {
            // Taken before the click, because the store's half has already flipped the tick and
            // its present value differs between options.
            const int16_t before = options.tick(o.id);
            qobject_cast<QAbstractButton*>(w)->click();
            EXPECT_EQ(options.tick(o.id), before ? 0 : 1);
            break;
        }
        case OptionKind::Choice:
            // Reached for buttons that the store's half selected. Clicking them again must not
            // notify, so this branch checks for an empty list itself and leaves before the common
            // checks, which ask for an entry.
            if (options.isSelected(o.id)) {
                // A selected button stays selected when clicked again.
                qobject_cast<QAbstractButton*>(w)->click();
                EXPECT_TRUE(options.isSelected(o.id));
                EXPECT_TRUE(changes.empty());
                continue;
            }
            qobject_cast<QAbstractButton*>(w)->click();
            EXPECT_TRUE(options.isSelected(o.id));
            break;
        case OptionKind::ListPosition:
            // The store's half left the list at its last position, which is 4 for the five fonts
            // and higher for the longer lists, so 3 is a real change and the signal is sent.
            qobject_cast<QComboBox*>(w)->setCurrentIndex(3);
            EXPECT_EQ(options.listPos(o.id), 3);
            break;
        case OptionKind::Colour:
            // The answer the fake picker will give. It differs from the colour set above, so the
            // store has to change.
            companion.colourAnswer = 0x0A0B0C;
            qobject_cast<QAbstractButton*>(w)->click();
            EXPECT_EQ(options.colour(o.id), 0x0A0B0Cu);
            break;
        }
        // One notification for the option; a choice also for the partner that lost it.
        ASSERT_FALSE(changes.empty());
        // For a choice the partner that was deselected is notified first and the option itself
        // last, so the list may hold two entries; for other kinds exactly one. The count in the
        // next line catches an echo, where the store's update of the control would write back to
        // the store.
        EXPECT_EQ(changes.back(), o.id);
        EXPECT_EQ(std::count(changes.begin(), changes.end(), o.id), 1);
        EXPECT_LE(changes.size(), o.kind == OptionKind::Choice ? 2u : 1u);
    }
}

// The longest text a settings file holds (65535 one-byte characters) is shown
// whole and stays whole in the store, so loading and saving never cuts it.
TEST_F(frmOptionTest, TextBoxesHoldTheLongestStoredText)
{
    for (const OptionTraits& o : kOptionTraits) {
        if (o.kind != OptionKind::Text)
            continue;
        const QString control = QString::fromLatin1(o.control.data(), o.control.size());
        // Uses findChild directly, since get() would record a failure, and a null is expected here
        // for the text option that is shown in a label.
        auto* box = dialog.findChild<QLineEdit*>(control);
        if (!box)
            continue; // a label
        SCOPED_TRACE(control.toStdString());
        // 0xFFFF is 65535, twice what a QLineEdit takes by default: its maximum length is 32767,
        // and longer text is cut. The boxes need a higher limit, or a long value would be cut on
        // display and could reach the store shortened.
        const QString longest(0xFFFF, QLatin1Char('a'));
        options.setText(o.id, longest);
        EXPECT_EQ(box->text().size(), longest.size());
        EXPECT_EQ(options.text(o.id).size(), longest.size());
    }
}

TEST_F(frmOptionTest, TicketNumberFrameIsEnabledExactlyWhileCheck1IsTicked)
{
    openPage(1);
    EXPECT_FALSE(enabled("Frame3"));
    // These controls are disabled through the frame around them, so three of them stand for the
    // rest.
    for (const char* inside : {"Command5_0", "Combo2", "Check2"})
        EXPECT_FALSE(enabled(inside)) << inside;

    click("Check1");
    EXPECT_EQ(options.tick(Opt::SeiriAutoDisp), 1);
    for (const char* inside : {"Frame3", "Command5_0", "Command5_2", "Combo2", "Check2"})
        EXPECT_TRUE(enabled(inside)) << inside;

    click("Check1");
    EXPECT_FALSE(enabled("Frame3"));

    // The model defaults and the settings load go through the store.
    options.setTick(Opt::SeiriAutoDisp, 1);
    EXPECT_TRUE(enabled("Frame3"));
    // Reads the whole record, changes one field and writes it back, which is the way a settings
    // load reaches the dialog. Taking the present record first keeps the other options as they
    // are.
    OptionInfo stored = GetOptionInfo(options);
    stored.SeiriAutoDisp = 0;
    SetOptionInfo(options, stored);
    EXPECT_FALSE(enabled("Frame3"));
    EXPECT_FALSE(get<QCheckBox>("Check1")->isChecked());
}

TEST_F(frmOptionTest, PerStateFramesFollowTheChoiceAndKeepTheirOwnChoices)
{
    openPage(1);
    // Counts the frames that are both visible and enabled, so 0 and 3 are the two results that
    // fit; 1 or 2 would mean that the frames don't move together.
    const auto framesShown = [this] {
        int shownAndEnabled = 0;
        for (const char* f : {"Frame6_0", "Frame6_1", "Frame6_2"})
            shownAndEnabled += shown(f) && enabled(f);
        return shownAndEnabled;
    };
    EXPECT_EQ(framesShown(), 0);

    click("Option3_1"); // 個別に設定する
    EXPECT_EQ(framesShown(), 3);
    EXPECT_TRUE(options.isSelected(Opt::PanelMode1));
    // Option3_6 sits in Frame6_0, in a group of its own. Choosing it must leave the outer choice,
    // and with it the three frames, as they were.
    click("Option3_6"); // ユーザーパネル for OFF
    EXPECT_TRUE(options.isSelected(Opt::PanelUser0));
    EXPECT_EQ(framesShown(), 3);

    click("Option3_0"); // 内蔵しているパネルを自動で割り当てる
    EXPECT_EQ(framesShown(), 0);
    // The frames are hidden but the choice inside them stays in the store, so that switching to
    // the built-in panels and back loses nothing.
    EXPECT_TRUE(options.isSelected(Opt::PanelUser0));

    click("Option3_1");
    EXPECT_EQ(framesShown(), 3);
    // The buttons have to agree with the store after the frames come back, not just the store's
    // value.
    EXPECT_TRUE(get<QRadioButton>("Option3_6")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("Option3_7")->isChecked());
}

TEST_F(frmOptionTest, RestoringNeitherPanelModeLeavesThePictureFramesHidden)
{
    openPage(1);
    // Clicks alone don't lead to a state with neither mode selected, because one radio button of a
    // group stays checked. A loaded record can hold it, so it is written through SetOptionInfo.
    OptionInfo stored = GetOptionInfo(options);
    stored.PanelMode0 = 0;
    stored.PanelMode1 = 0;
    SetOptionInfo(options, stored);
    EXPECT_FALSE(get<QRadioButton>("Option3_0")->isChecked());
    EXPECT_FALSE(get<QRadioButton>("Option3_1")->isChecked());
    for (const char* f : {"Frame6_0", "Frame6_1", "Frame6_2"})
        EXPECT_FALSE(shown(f)) << f;

    // Restoring (0, -1) selects the second button, which shows them.
    stored.PanelMode1 = -1;
    // PanelMode0 is still 0 in the record, so this restores the pair (0, -1) from the state with
    // neither selected.
    SetOptionInfo(options, stored);
    for (const char* f : {"Frame6_0", "Frame6_1", "Frame6_2"})
        EXPECT_TRUE(shown(f) && enabled(f)) << f;
}

TEST_F(frmOptionTest, InfoLinesEnableTheirListsAndTheCountFromZeroBoxKeepsItsTick)
{
    openPage(2);
    // A tick box and the controls it enables. Other lines' controls have to stay disabled, which
    // is why each turn goes through the full list.
    struct Line
    {
        const char* tick;
        std::vector<const char*> controls;
    };
    const Line lines[] = {
        {"Check3_0", {"Combo4_0", "Check3_4"}},
        {"Check3_1", {"Combo4_1"}},
        {"Check3_2", {"Combo4_2"}},
        {"Check3_3", {"Combo4_3", "Combo4_4"}},
    };
    const char* all[] = {"Combo4_0", "Check3_4", "Combo4_1", "Combo4_2", "Combo4_3", "Combo4_4"};
    for (const Line& line : lines) {
        SCOPED_TRACE(line.tick);
        click(line.tick);
        for (const char* c : all) {
            // The names are compared as text, since two equal string literals need not share one
            // address and comparing the pointers could miss a match.
            const bool own = std::find_if(line.controls.begin(), line.controls.end(), [&](auto n) {
                                 return QLatin1String(n) == QLatin1String(c);
                             }) != line.controls.end();
            EXPECT_EQ(enabled(c), own) << c;
        }
        // Unticks the line again, so the next one starts with the six controls disabled and can't
        // profit from what this one enabled.
        click(line.tick);
        for (const char* c : all)
            EXPECT_FALSE(enabled(c)) << c;
    }

    // Ticks the line, ticks the count from zero inside it, then unticks the line. Disabling must
    // not clear the inner tick, either in the box or in the store, so the setting is still there
    // when the line is used again.
    click("Check3_0");
    click("Check3_4");
    click("Check3_0");
    EXPECT_FALSE(enabled("Check3_4"));
    EXPECT_TRUE(get<QCheckBox>("Check3_4")->isChecked());
    EXPECT_EQ(options.tick(Opt::InfoStopFromZero), 1);
}

TEST_F(frmOptionTest, PreviewFramesAreShownWhileThePreviewIsTicked)
{
    openPage(5);
    click("chkUseSeiriPrev");
    // The two frames and a few controls from each, so that the frames and what lies in them are
    // seen to change together.
    for (const char* f : {"Frame10", "Frame7", "txtSeiriPlgDir", "Option4_2", "Label10"})
        EXPECT_TRUE(shown(f) && enabled(f)) << f;
    // Turned on by a click and off through the store, so both ways of changing the option are
    // covered. The check below fails if a frame is still shown or still enabled.
    options.setTick(Opt::UseSeiriPrev, 0);
    for (const char* f : {"Frame10", "Frame7"})
        EXPECT_FALSE(shown(f) || enabled(f)) << f;
}

TEST_F(frmOptionTest, PageInFrontAndSoundSubPageSurviveHiding)
{
    dialog.show();
    openPage(4);
    // Shows the second sound group. The dialog starts with the other one, so what is found after
    // hiding can't be the start state.
    click("Option5_0");
    EXPECT_TRUE(shown("Frame2_0"));
    EXPECT_FALSE(shown("Frame2_1"));
    EXPECT_TRUE(get<QPushButton>("Option5_0")->isChecked());
    EXPECT_FALSE(get<QPushButton>("Option5_1")->isChecked());

    // Hiding and showing again keeps the same widgets. Showing must not go back to page 0 or to
    // the first sound group.
    dialog.hide();
    dialog.show();
    EXPECT_TRUE(shown("Frame1_4"));
    EXPECT_FALSE(shown("Frame1_0"));
    EXPECT_TRUE(get<QPushButton>("Option1_4")->isChecked());
    EXPECT_TRUE(shown("Frame2_0"));

    // A pressed page button stays pressed when pressed again.
    click("Option1_4");
    EXPECT_TRUE(get<QPushButton>("Option1_4")->isChecked());
    EXPECT_TRUE(shown("Frame1_4"));
}

TEST_F(frmOptionTest, OkAppliesAndHidesWhileEscapeDoesNothing)
{
    dialog.show();
    // Escape rejects an ordinary QDialog. Here it must neither hide the window nor apply the
    // options, hence both checks.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(displays.calls.isEmpty());

    click("Command4");
    EXPECT_FALSE(dialog.isVisible());
    // Nine calls are one complete run of SetProp; 18 would mean that the options were applied
    // twice.
    ASSERT_EQ(displays.calls.size(), 9);
    // Nothing selected in the font list passes -1.
    EXPECT_TRUE(displays.calls.contains(QStringLiteral("fontMode -1")));

    displays.calls.clear();
    dialog.show();
    // The position in the list is passed on unchanged as the font mode, so entry 2 arrives as
    // "fontMode 2".
    get<QComboBox>("Combo3")->setCurrentIndex(2);
    click("Command4");
    EXPECT_TRUE(displays.calls.contains(QStringLiteral("fontMode 2")));
}

// A window manager's close button, which the dialog does not ask for, is the
// same way out as OK.
TEST_F(frmOptionTest, ACloseRequestAppliesAndHidesAsOkDoes)
{
    dialog.show();
    // close() returns true when the close event was accepted, so the dialog applies its options
    // without refusing the request.
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(displays.calls.size(), 9) << "SetProp did not run";
    displays.calls.clear();
    // The list was just emptied, so a second application by a window that is already hidden would
    // leave calls in it.
    dialog.close(); // hidden: nothing to apply
    EXPECT_TRUE(displays.calls.isEmpty());
}

TEST_F(frmOptionTest, DigitColourUpdatesThePreviewCellBeforeOk)
{
    // The starting colours of the cell are those of the three buttons Command8_0 to Command8_2 in
    // the table of controls.
    Q_Degit* cell = dialog.Q_Degit1();
    EXPECT_EQ(cell->BackColor(), 0x808080u);
    EXPECT_EQ(cell->BaseForeColor(), 0x969696u);
    EXPECT_EQ(cell->DegitForeColor(), 0x72D2F8u);

    openPage(2);
    companion.colourAnswer = 0x112233;
    // The list names three colours and leaves the other entries 0. Entry 16 of the settings' table
    // is made non-zero first, so the comparison below holds only if the whole table was replaced,
    // not just its first entries.
    companion.customColorsAnswer = CustomColorTable{1, 2, 3};
    customColors[16] = 0x777777;
    click("Command8_2");
    // The picker has to open with the button's present colour, so that the user starts from what
    // is set.
    EXPECT_EQ(companion.colourGiven, 0x72D2F8u);
    EXPECT_EQ(companion.lastOwner, &dialog);
    EXPECT_EQ(options.colour(Opt::DegitLitColor), 0x112233u);
    EXPECT_EQ(cell->DegitForeColor(), 0x112233u);
    // The cell has drawn itself at its laid-out size, 52 by 20, so the new colour is more than a
    // stored value.
    EXPECT_EQ(cell->surface().size(), QSize(52, 20));
    EXPECT_TRUE(displays.calls.isEmpty()) << "nothing reaches the displays before OK";
    // The picker edited the settings' table in place.
    EXPECT_EQ(customColors, (CustomColorTable{1, 2, 3}));

    // A cancelled pick still refreshes the cell from the three buttons.
    options.setColour(Opt::DegitBackColor, 0x010101);
    // Changing the store alone doesn't repaint the cell. The click below does, even though the
    // pick is cancelled: the refresh follows the picker whatever its answer.
    EXPECT_EQ(cell->BackColor(), 0x808080u);
    companion.colourAnswer.reset();
    click("Command8_0");
    EXPECT_EQ(options.colour(Opt::DegitBackColor), 0x010101u);
    EXPECT_EQ(cell->BackColor(), 0x010101u);
}

// The window exists from the start; its controls are made when it first
// shows (or is first reached), from the store as it is then.
TEST(frmOptionUnbuilt, MakesItsControlsOnceWhenFirstShownFromTheStoreAsItIsThen)
{
    // Made without the fixture, whose constructor already builds the controls.
    UnbuiltDialog made;
    frmOption& dialog = made.dialog;
    OptionModel& options = made.options;
    // The OK button stands for the rest: before the first showing it can't be found.
    EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("Command4")), nullptr);

    // What the settings load does before anyone opens the dialog.
    options.setTick(Opt::SeiriAutoDisp, 1);
    options.setColour(Opt::DegitBackColor, 0x010203);
    // Called while the controls aren't made yet, as a settings load may do, so it has to work on
    // an unbuilt dialog. The colour is seen in the cell after the showing.
    dialog.applyDigitPreviewColours();

    dialog.show();
    auto* check1 = dialog.findChild<QCheckBox*>(QStringLiteral("Check1"));
    ASSERT_NE(check1, nullptr);
    EXPECT_TRUE(check1->isChecked());
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("Frame3"))->isEnabled());
    EXPECT_EQ(dialog.Q_Degit1()->BackColor(), 0x010203u);
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("Frame1_0"))->isVisible());

    dialog.hide();
    dialog.show();
    // A second showing must not make a second set of controls: findChildren would then return two
    // boxes of this name, and lookups by name would be ambiguous.
    EXPECT_EQ(dialog.findChildren<QCheckBox*>(QStringLiteral("Check1")).size(), 1);
    // Still bound both ways.
    check1->click();
    // The box started ticked, so one click brings the store to 0, which shows that the binding
    // survived the second showing.
    EXPECT_EQ(options.tick(Opt::SeiriAutoDisp), 0);
}

TEST_F(frmOptionTest, ColourButtonsPickTheirOwnOption)
{
    // The three buttons of the ticket number frame are disabled without this tick, and click()
    // asserts that its button is enabled.
    options.setTick(Opt::SeiriAutoDisp, 1);
    const std::pair<const char*, Opt> buttons[] = {
        {"Command5_0", Opt::SeiriNumColor0},  {"Command5_1", Opt::SeiriNumColor1},
        {"Command5_2", Opt::SeiriNumColor2},  {"Command8_0", Opt::DegitBackColor},
        {"Command8_1", Opt::DegitBaseColor},  {"Command8_2", Opt::DegitLitColor},
        {"Command9_0", Opt::ChimeiBackColor}, {"Command9_1", Opt::ChimeiForeColor},
    };
    // Counts up before each pick, so the eight buttons get 0x000101 to 0x000108. A button that
    // wrote to another's option would be found out by its number.
    uint32_t next = 0x000100;
    for (const auto& [name, id] : buttons) {
        SCOPED_TRACE(name);
        const uint32_t before = options.colour(id);
        // An answer without a value is a cancelled pick. It is tried first, while the option still
        // holds its old colour, so a handler that wrote a default would be noticed.
        companion.colourAnswer.reset();
        click(name);
        EXPECT_EQ(options.colour(id), before) << "cancelled";
        companion.colourAnswer = ++next;
        click(name);
        EXPECT_EQ(options.colour(id), next);
        EXPECT_EQ(get(name)->property("BackColor"), QVariant(next));
    }
}

TEST_F(frmOptionTest, FolderPickerFillsItsTextBoxUnlessCancelled)
{
    const QString folder = QStringLiteral("/データ/運賃");
    // The companion answers in Shift-JIS bytes, so the path goes through a conversion both ways.
    // Japanese characters are used because plain ASCII would pass even without it.
    companion.folderAnswer = sjis::fromUnicode(folder);
    click("Command3_0");
    EXPECT_EQ(companion.lastTitle,
              sjis::fromUnicode(QStringLiteral("フォルダーを選択してください")));
    EXPECT_EQ(companion.lastOwner, &dialog);
    EXPECT_EQ(options.text(Opt::FareDataDir), folder);
    EXPECT_EQ(get<QLineEdit>("Text2_0")->text(), folder);

    // An empty answer means that the user cancelled. The first box has to keep the folder chosen
    // before and the second has to stay empty.
    companion.folderAnswer.clear();
    click("Command3_0");
    click("Command3_1");
    EXPECT_EQ(options.text(Opt::FareDataDir), folder);
    EXPECT_EQ(options.text(Opt::TapeDataDir), QString());
    companion.folderAnswer = "/tape";
    click("Command3_1");
    EXPECT_EQ(options.text(Opt::TapeDataDir), QStringLiteral("/tape"));
}

// Only a folder is handed to the desktop: a file named in the box could be a
// launcher that the desktop would run.
TEST_F(frmOptionTest, OpenFolderAsksTheDesktopForFoldersOnly)
{
    // A real folder and a real file are needed, since the dialog's decision depends on what exists
    // on disk.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath(QStringLiteral("放送"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile launcher(root.filePath(QStringLiteral("run.desktop")));
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.close();

    UrlRecorder recorder;
    // Takes over the opening of file URLs in this process, so the request lands in the recorder
    // and no file manager is started. The handler is global to QDesktopServices and is taken back
    // at the end of the test.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    const struct
    {
        const char* what;
        QString text;
        bool opened;
    } cases[] = {
        {"empty", QString(), false},
        {"a folder", folder, true},
        {"a file", launcher.fileName(), false},
        {"nothing there", root.filePath(QStringLiteral("無い")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Turn 0 uses the fare data folder and its button, turn 1 the tape data folder, so both
        // buttons go through the four cases.
        for (int i = 0; i < 2; ++i) {
            recorder.opened.clear();
            options.setText(i == 0 ? Opt::FareDataDir : Opt::TapeDataDir, c.text);
            click(i == 0 ? "Command10_0" : "Command10_1");
            // The complete list is compared: a folder gives exactly one URL, the other cases an
            // empty list.
            EXPECT_EQ(recorder.opened,
                      c.opened ? QList<QUrl>({QUrl::fromLocalFile(c.text)}) : QList<QUrl>());
        }
    }
    // The recorder is a local object, so the handler must not stay registered beyond this test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(companion.calls.isEmpty());
}

TEST_F(frmOptionTest, FilePickersUseTheirFiltersAndTitles)
{
    // Builds the filter in the layout of a Windows file dialog: names and patterns in turn, each
    // ended by a null byte, and one more null closing the list. The parts "a" and "b" would give
    // five bytes: a, null, b, null, null.
    const auto pairs = [](std::initializer_list<const char*> parts) {
        QByteArray filter;
        for (const char* p : parts)
            filter += sjis::fromUnicode(t(p)) + '\0';
        return filter + '\0';
    };
    const QByteArray pictures = pairs(
        {"ビットマップ(*.bmp)", "*.bmp", "GIF画像(*.gif)", "*.gif", "JPEG画像(*.jpg)", "*.jpg"});
    const QByteArray sounds = pairs({"Waveサウンド(*.wav)", "*.wav", "MP3サウンド(*.mp3)", "*.mp3",
                                     "MIDIシーケンス(*.mid)", "*.mid"});
    struct Case
    {
        QString button;
        Opt option;
        // A reference to one of the two filters above, which live until the end of the test, so
        // the cases don't outlast them.
        const QByteArray& filter;
        const char* title;
    };
    std::vector<Case> cases;
    // Relies on the three panel paths following one another in Opt, so that PanelPath0 + i belongs
    // to Command6_i.
    for (int i = 0; i < 3; ++i)
        cases.push_back({QStringLiteral("Command6_%1").arg(i),
                         static_cast<Opt>(static_cast<int>(Opt::PanelPath0) + i), pictures,
                         "パネル画像の選択"});
    // There is no button with number 2. The options' order isn't assumed to match the buttons'
    // numbers, so each option is looked up by the name of its text box.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        const QString box = QStringLiteral("txtSelectSound_%1").arg(i);
        Opt id = Opt::SoundFile0;
        for (const OptionTraits& o : kOptionTraits)
            if (box == QLatin1String(o.control.data(), o.control.size()))
                id = o.id;
        cases.push_back({QStringLiteral("cmdSelectSound_%1").arg(i), id, sounds, "サウンドの選択"});
    }

    // Every control reachable, as a user would open the frames first.
    options.setChoice(Opt::PanelMode1, -1);
    // The buttons are pressed without showing the dialog, which works because click() asks whether
    // a button is enabled, not whether it is visible.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.toStdString());
        // The button's name goes into the path, so a file that ends up in another box is noticed.
        // Pictures get a .wav name as well: the dialog stores the picker's answer as it comes.
        const QString path = QStringLiteral("/音/%1.wav").arg(c.button);
        companion.fileAnswer = sjis::fromUnicode(path);
        get<QAbstractButton>(c.button)->click();
        EXPECT_EQ(companion.fileFilter, c.filter);
        EXPECT_EQ(companion.lastTitle, sjis::fromUnicode(t(c.title)));
        EXPECT_EQ(companion.fileFlags, 0);
        EXPECT_TRUE(companion.fileInitialName.isEmpty());
        EXPECT_EQ(companion.lastOwner, &dialog);
        EXPECT_EQ(options.text(c.option), path);

        // With an empty answer the option has to keep the path from the pick just before.
        companion.fileAnswer.clear();
        get<QAbstractButton>(c.button)->click();
        EXPECT_EQ(options.text(c.option), path) << "cancelled";
    }
}

// The preview page's three buttons are handled by the ticket preview: the
// dialog only announces each press, and does nothing of its own.
TEST_F(frmOptionTest, PreviewPageButtonsAnnounceTheirPressesOnly)
{
    // The three buttons lie in frames that are disabled without the preview tick. The notification
    // this causes is cleared afterwards, so the final check sees just what the presses did.
    options.setTick(Opt::UseSeiriPrev, 1);
    changes.clear();
    // Each spy counts one signal, so a press can be matched to the signal of its own button.
    QSignalSpy choose(&dialog, &frmOption::Command1_Click);
    QSignalSpy clear(&dialog, &frmOption::Command11_Click);
    QSignalSpy date(&dialog, &frmOption::Command7_Click);
    const std::pair<const char*, QSignalSpy*> buttons[] = {
        {"Command1", &choose}, {"Command11", &clear}, {"Command7", &date}};
    int presses = 0;
    for (const auto& [name, pressed] : buttons) {
        SCOPED_TRACE(name);
        click(name);
        EXPECT_EQ(pressed->count(), 1);
        // The sum over the three spies has to grow by one with each press. Together with the check
        // before it this rules out a press that also sends another button's signal.
        EXPECT_EQ(choose.count() + clear.count() + date.count(), ++presses) << "one signal only";
    }
    // Neither a picker was opened nor an option changed, so whoever receives the signals does the
    // whole work.
    EXPECT_TRUE(companion.calls.isEmpty());
    EXPECT_TRUE(changes.empty());
}

} // namespace

#include "frmOptionTest.moc"
