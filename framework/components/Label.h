// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// A transparent text label: only its text is painted, over whatever lies beneath.
#pragma once

#include "framework/components/Control.h"

#include <memory>
#include <string>

class QPoint;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
enum TAlignment { taLeftJustify, taCenter, taRightJustify };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel;

// A label's font. A negative Height is the em height in pixels, without internal leading.
class TFont {
  private:
    std::string GetName() const { return name_; }
    void SetName(std::string value) { Set(std::move(value), height_, style_); }
    int GetHeight() const { return height_; }
    void SetHeight(int value) { Set(name_, value, style_); }
    unsigned GetStyle() const { return style_; }
    void SetStyle(unsigned value) { Set(name_, height_, value); }
    TColor GetColor() const { return color_; }
    void SetColor(TColor value);

  public:
    explicit TFont(TLabel& label) : label_(label) {}
    // Name, height and style at once: the text is measured once, in the font it ends with,
    // instead of once in each font on the way there.
    void Set(std::string name, int height, unsigned style);
    Property<TFont, std::string, &TFont::GetName, &TFont::SetName> Name{this};
    Property<TFont, int, &TFont::GetHeight, &TFont::SetHeight> Height{this};
    Property<TFont, unsigned, &TFont::GetStyle, &TFont::SetStyle> Style{this};
    Property<TFont, TColor, &TFont::GetColor, &TFont::SetColor> Color{this};

  private:
    TLabel& label_;
    std::string name_ = "Sans Serif";
    int height_ = -12;
    unsigned style_ = 0;
    TColor color_ = clWindowText;
};

class TLabel : public TControl {
  private:
    std::string GetCaption() const { return caption_; }
    void SetCaption(std::string value);
    bool GetAutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout GetLayout() const { return layout_; }
    void SetLayout(TTextLayout value);

  public:
    explicit TLabel(TComponent* AOwner);
    ~TLabel() override;

    Property<TLabel, std::string, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
    // Fits the box to the text each time the text changes; the left edge stays.
    Property<TLabel, bool, &TLabel::GetAutoSize, &TLabel::SetAutoSize> AutoSize{this};
    Property<TLabel, TAlignment, &TLabel::GetAlignment, &TLabel::SetAlignment> Alignment{this};
    Property<TLabel, TTextLayout, &TLabel::GetLayout, &TLabel::SetLayout> Layout{this};
    TFont* const Font = &font_;

    // While the size is owed to the text (see TextChanged), the box has the text's size.
    TRect BoundsRect() const override;
    void SetBounds(int left, int top, int width, int height) override;
    void Paint(QPainter& painter, const QRect& dirty) override;

  private:
    friend class TFont;
    struct Text;

    // Text or font changed: measure again, resize if fitting, repaint; off the screen the
    // measuring waits until the size is wanted.
    void TextChanged();
    // The same text laid out or coloured otherwise: painted again, measured as it was.
    void Redraw();
    bool OnScreen() const;
    void Measure() const;
    void SetLeft(int value) override;
    void SetTop(int value) override;
    // Draws the text as it lies in the box whose top left corner is at `origin`.
    void DrawText(QPainter& painter, QPoint origin) const;

    TFont font_{*this};
    std::string caption_;
    bool autoSize_ = true;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    std::unique_ptr<Text> text_;
};
