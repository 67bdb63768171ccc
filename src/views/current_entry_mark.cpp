/*
 * Stores a font with each entry of a drop-down, bold for the current one; a snapshot, so call it
 * again after the selection or entries change.
 */
#include "views/current_entry_mark.h"

#include <QComboBox>

namespace oravel {

void markCurrentEntry(QComboBox* box)
{
    for (int i = 0; i < box->count(); ++i) {
        QFont font = box->font();
        // Setting false on the other rows also clears the mark of an earlier call.
        font.setBold(i == box->currentIndex());
        box->setItemData(i, font, Qt::FontRole);
    }
}

}  // namespace oravel
