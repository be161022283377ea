// Never compiled: the source of the objects through which the layering checks read the include
// path that a header-only library's own headers see.
