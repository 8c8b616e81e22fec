/*
 * Delegates decoding to the shared reader, instantiated for AdminUser.
 */
#include "AdminUser.h"

#include "DocumentFields.h"
#include "RecordFields.h"

AdminUser AdminUser::fromJson(const QJsonValue& value) {
    return JsonDecode::readFields<AdminUser>(value);
}
