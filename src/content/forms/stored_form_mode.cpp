/*
 * Translates a form mode to and from a string preference.
 */
#include "content/forms/stored_form_mode.h"

#include "platform/preferences/preference_store.h"

namespace oravel {

StoredFormMode::StoredFormMode(PreferenceStore* store, QString key)
    : store_(store)
    , key_(std::move(key))
{
}

FormMode StoredFormMode::fromStored(const QString& value)
{
    return value == reviewingValue ? FormMode::Reviewing : FormMode::Focusing;
}

FormMode StoredFormMode::read() const
{
    // The guarded pointer becomes null when the store is destroyed, so a late read gives Focusing
    // instead of touching a dead object. A missing value is read as an empty string, which also
    // gives Focusing.
    return store_ ? fromStored(store_->getString(key_).value_or(QString())) : FormMode::Focusing;
}

void StoredFormMode::write(FormMode mode)
{
    if (store_)
        store_->setString(key_, mode == FormMode::Reviewing ? reviewingValue : writingValue);
}

void StoredFormMode::remove()
{
    if (store_)
        store_->remove(key_);
}

}  // namespace oravel
