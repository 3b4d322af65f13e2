a=b=c
