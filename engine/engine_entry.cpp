// The engine library is assembled from its static parts; this unit only anchors the library.
