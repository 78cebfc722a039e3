# Packaging and install rules.
