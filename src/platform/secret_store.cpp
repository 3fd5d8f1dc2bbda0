#include "platform/secret_store.h"

SecretStore::~SecretStore() = default;
