// The clock's one window. All state of the running clock lives in this one object;
// the notes beside the fields say what is special about them.
#pragma once

#include "framework/Application.h"
#include "framework/Form.h"
#include "framework/Image.h"
#include "framework/Label.h"
#include "framework/LocalClock.h"
#include "framework/PopupMenu.h"
#include "framework/Timer.h"

#include <cstdint>

class TForm1 : public TForm {
  public:
    // Components, created by the form description (app/form/) and owned by the window.
    TLabel* MinLabel{};
    TLabel* DateLabel{};
    TLabel* SinceLabel{};
    TImage* Back1{};
    TLabel* MayLabel{};
    TLabel* yearLabel{};
    TImage* Back2{};
    TImage* Back3{};
    TTimer* Timer{};
    TImage* Back0{};
    TImage* ImageFront{};
    TPopupMenu* PopupMenu1{};
    TMenuItem* s1{};
    TMenuItem* N51{};
    TMenuItem* Exit1{};
    TLabel* TimeLabel{};
    TMenuItem* N52{};

    // Event handlers, connected by the form description.
    void TimerTimer(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void s1Click(TObject* Sender);
    void N51Click(TObject* Sender);
    void FormCreate(TObject* Sender);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Exit1Click(TObject* Sender);
    void N52Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // State. Every field starts as zero unless its initialiser says otherwise.
    TTimeOfDay timeNow{};
    TCalendarDate dateNow{};
    std::int32_t dragX{};
    std::int32_t dragY{};
    std::int32_t hourCount{};  // persisted
    std::int32_t savedTop{};   // persisted
    std::int32_t savedLeft{};  // persisted
    std::int32_t stayOnTop{};  // persisted; non-zero = on
    std::int32_t dateOnHand{}; // persisted; exactly 1 = on
    std::int32_t leftShiftY{};
    std::int32_t leftShiftX{};
    std::int32_t rightShiftY{};
    std::int32_t rightShiftX{};
    TImage* revealPicture{}; // one of Back1..Back3, not owned
    std::int32_t curHour{};
    std::int32_t curMin{};
    std::int32_t curSec{};
    std::int32_t prevSec{};
    std::int32_t prevMin{};
    std::int32_t prevHour{};

    // Working values of the drawing steps; each step writes them before reading them.
    float secSin{};
    float secCos{};
    float angle{};
    std::int32_t mayTop{};
    std::int32_t mayLeft{};
    std::int32_t hourX[4]{};
    std::int32_t hourY[4]{};
    std::int32_t minX[4]{};
    std::int32_t minY[4]{};

    std::int32_t handIn12to3{};
    std::int32_t handIn3to6{};
    std::int32_t handIn9to12{};
    std::int32_t handIn6to9{};
    const char* monthText{};
    char handCaption[16]{}; // persisted; zero-terminated, at most 15 bytes

    // Steps of the clock, each an operation on the fields above. Virtual so that
    // tests can watch the order in which the tick runs them.
    virtual void InitDateLabel();
    virtual void LoadSettings();
    virtual void SaveSettings();
    virtual void RestoreFace();
    virtual void ChooseRevealPicture();
    virtual void MoveSecondLabel();
    virtual void RevealLastMinute();
    virtual void DrawMinuteHand();
    virtual void DrawHourHand();
    virtual void PlaceTimeLabel(float t);
    virtual void UpdateTimeLabel();
    virtual void RevealFullPicture();
    virtual void RevealQuadrants();
    virtual void UpdateTimeLabelVisibility();
    virtual void UpdateDateLabel();
    virtual void UpdateMayLabel();

  private:
    void InitializeComponents(); // the form description, app/form/
    // Tells screen readers the time, the date and the caption, whenever a label's text changes.
    void DescribeForScreenReaders();
};

extern TForm1* Form1;

// Copies a width x height block of pixels from (srcX + shiftX, srcY + shiftY) of
// source to (dstX, dstY) of destination. Callers keep both rectangles inside the pictures.
void CopyBlock(TImage* source, TImage* destination, int srcX, int srcY, int width, int height,
               int dstX, int dstY, int shiftX, int shiftY);
