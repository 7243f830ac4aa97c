// SPDX-FileCopyrightText: 2026 QX-40 Utility Team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/chooserlist.h"

#include "config/library.h"
#include "texts/usertexts.h"
#include "ui/captions.h"
#include "ui/layout.h"
#include "ui/usermessages.h"

#include <QComboBox>

namespace qx40 {

namespace {
// Pixels at 96 dpi: under the list's left edge and as wide, with the layout's margin below.
constexpr int kNoteLeft = 7;
constexpr int kNoteWidth = 211;
constexpr int kBottomMargin = 8;
} // namespace

// The note starts hidden, and the client size stays at 96 dpi so that each setCount scales it for
// the window as it is then.
ChooserNote::ChooserNote(QWidget *window, QComboBox *list, QSize clientAt96Dpi)
    : QLabel(window), m_list(list), m_client(clientAt96Dpi)
{
    setObjectName(QStringLiteral("UnlistedNote"));
    setFont(uiFont(kControlPoints));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void ChooserNote::setCount(int count)
{
    QWidget *window = parentWidget();
    const int windowWidth = scaled(window, m_client.width());
    const int layoutHeight = scaled(window, m_client.height());
    // A count of zero or less also clears the caption and the list's description, and sets the
    // window back to the layout's own fixed size.
    if (count <= 0) {
        hide();
        setCaption(this, QString());
        m_list->setAccessibleDescription(QString());
        window->setFixedSize(windowWidth, layoutHeight);
        return;
    }
    const QString text = unlistedNamesText(count);
    setCaption(this, text);
    m_list->setAccessibleDescription(text);
    const int width = scaled(window, kNoteWidth);
    // The note starts right at the layout's bottom edge, and heightForWidth gives the height its
    // wrapped text needs at that width.
    const QRect place(scaled(window, kNoteLeft), layoutHeight, width, heightForWidth(width));
    setProperty(kLayoutRectProperty, place);
    setGeometry(place);
    // Because bottom() is the note's last row, adding 1 gives the first row below it. With a
    // layout height of 100 and a note 30 high, bottom() is 129, so the window becomes 130 plus the
    // scaled margin.
    window->setFixedSize(windowWidth, place.bottom() + 1 + scaled(window, kBottomMargin));
    show();
}

void fillChooserList(QWidget *window, QComboBox *list, ChooserNote *note,
                     const QStringList &fixedEntries)
{
    list->clear();
    list->addItems(fixedEntries);
    const Listing listing = listConfigurations();
    // When the listing fails, only the fixed entries stay, but the count of unlisted files still
    // reaches the note.
    if (!listing.failure)
        list->addItems(listing.names);
    list->setCurrentIndex(0);
    note->setCount(listing.unlistedNames);
    showListingFailure(window, listing);
}

} // namespace qx40
