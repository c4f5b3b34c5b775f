// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

#include "framework/components/Label.h"

#include "framework/components/Form.h"
#include "framework/components/QtConvert.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>
#include <cmath>

// What painting needs, prepared once per change of text or font rather than per paint.
struct TLabel::Text {
    QFont font;
    QString string;
    QSize size; // of the whole text block
    bool measured = false;
    bool sizeOwed = false; // fitting the box to the text waits until the size is read
    // The box as last painted. Laying out and shaping the text costs far more than copying
    // its pixels, and the circling label repaints every second with the same text.
    QImage picture;
    bool pictureValid = false;
};

namespace {
constexpr int kTextFlags = Qt::TextShowMnemonic | Qt::TextExpandTabs;

QFont MakeFont(const std::string& name, int height, unsigned style) {
    QFont font(QString::fromStdString(name));
    font.setPixelSize(height < 0 ? -height : height);
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    // Crisp text in exactly the label's colour, like the rest of the picture.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
} // namespace

void TFont::Set(std::string name, int height, unsigned style) {
    name_ = std::move(name);
    height_ = height;
    style_ = style;
    label_.TextChanged();
}
void TFont::SetColor(TColor value) {
    color_ = value;
    label_.Redraw();
}

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner), text_(std::make_unique<Text>()) {
    TextChanged();
}

TLabel::~TLabel() = default;

void TLabel::SetCaption(std::string value) {
    if (value == caption_)
        return;
    caption_ = std::move(value);
    TextChanged();
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    TextChanged();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Redraw();
}

void TLabel::SetLayout(TTextLayout value) {
    layout_ = value;
    Redraw();
}

void TLabel::Redraw() {
    text_->pictureValid = false;
    Invalidate();
}

void TLabel::TextChanged() {
    text_->font = MakeFont(font_.Name, font_.Height, font_.Style);
    text_->string = ToQString(caption_);
    text_->pictureValid = false;
    text_->measured = false;
    // Measuring loads the font. While the window is not on the screen that waits until the
    // size is read, at the first paint at the latest, so that the window maps first.
    if (!OnScreen()) {
        text_->sizeOwed = autoSize_;
        return;
    }
    text_->sizeOwed = false;
    Measure();
    Invalidate();
    if (autoSize_)
        TControl::SetBounds(left_, top_, text_->size.width(), text_->size.height());
}

bool TLabel::OnScreen() const {
    return Parent() && Parent()->Widget()->isVisible();
}

void TLabel::Measure() const {
    if (text_->measured)
        return;
    text_->size = QFontMetrics(text_->font).size(kTextFlags, text_->string);
    text_->measured = true;
}

// The text changed while the window was not on the screen, so nothing was painted in the old
// size: the box has the text's size without a repaint, and the window's first paint covers it.
TRect TLabel::BoundsRect() const {
    if (!text_->sizeOwed)
        return TControl::BoundsRect();
    Measure();
    return {left_, top_, left_ + text_->size.width(), top_ + text_->size.height()};
}

void TLabel::SetLeft(int value) {
    TControl::SetBounds(value, top_, width_, height_); // a move keeps a size still owed
}

void TLabel::SetTop(int value) {
    TControl::SetBounds(left_, value, width_, height_);
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    text_->sizeOwed = false; // a size set outright wins over one owed to the text
    TControl::SetBounds(left, top, width, height);
}

void TLabel::Paint(QPainter& painter, const QRect& dirty) {
    if (text_->sizeOwed) {
        const TRect owed = BoundsRect();
        text_->sizeOwed = false;
        width_ = owed.Width();
        height_ = owed.Height();
    }
    const QRect box(left_, top_, width_, height_);
    const QRect clip = dirty & box;
    if (clip.isEmpty() || text_->string.isEmpty())
        return;
    const double ratio = painter.device()->devicePixelRatio();
    if (ratio != std::floor(ratio)) {
        // At a fractional scale the box does not fall on whole device pixels, and a copy of
        // its picture would be resampled: draw the text itself.
        painter.save();
        painter.setClipRect(clip);
        DrawText(painter, box.topLeft());
        painter.restore();
        return;
    }
    QImage& picture = text_->picture;
    if (!text_->pictureValid || picture.deviceIndependentSize() != QSizeF(box.size()) ||
        picture.devicePixelRatio() != ratio) {
        picture = QImage(box.size() * int(ratio), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter picturePainter(&picture);
        DrawText(picturePainter, QPoint(0, 0));
        text_->pictureValid = true;
    }
    // The text is solid or absent pixel by pixel (no antialiasing), so laying the picture
    // over what lies beneath gives the same pixels as drawing the text there.
    const QRect source((clip.topLeft() - box.topLeft()) * int(ratio), clip.size() * int(ratio));
    painter.drawImage(QRectF(clip), picture, QRectF(source));
}

void TLabel::DrawText(QPainter& painter, QPoint origin) const {
    // The text block is placed inside the box; whatever falls outside the box is cut.
    Measure();
    int offset = 0;
    if (layout_ == tlCenter)
        offset = (height_ - text_->size.height()) / 2;
    else if (layout_ == tlBottom)
        offset = height_ - text_->size.height();
    const QRect textRect(origin.x(), origin.y() + offset, width_, text_->size.height());
    int align = Qt::AlignTop;
    align |= alignment_ == taCenter         ? Qt::AlignHCenter
             : alignment_ == taRightJustify ? Qt::AlignRight
                                            : Qt::AlignLeft;
    painter.setFont(text_->font);
    painter.setPen(ToQColor(font_.Color));
    painter.drawText(textRect, align | kTextFlags, text_->string);
}
