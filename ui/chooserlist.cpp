#include "ui/chooserlist.h"

#include "config/library.h"
#include "ui/usermessages.h"

#include <QComboBox>

namespace qx40 {

void fillChooserList(QWidget *window, QComboBox *list, const QStringList &fixedEntries)
{
    list->clear();
    list->addItems(fixedEntries);
    const Listing listing = listConfigurations();
    if (!listing.failure)
        list->addItems(listing.names);
    list->setCurrentIndex(0);
    showListingFailure(window, listing);
}

} // namespace qx40
