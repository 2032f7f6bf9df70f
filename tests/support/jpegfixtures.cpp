// placeholder, to be replaced by the fixture library
